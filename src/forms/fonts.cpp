/*
 * Builds fonts from one preferred family followed by fallback families, with a style hint for the
 * last resort. Sizes are set in pixels to match the fixed pixel geometry of the windows.
 */
#include "forms/fonts.h"

#include <QStringList>

namespace {
QFont Face(const QString &family, const QStringList &fallbacks, QFont::StyleHint hint, int pixelHeight, bool bold)
{
    QFont font(family);
    // Qt tries the families in list order and uses the first one installed.
    font.setFamilies(QStringList{family} + fallbacks);
    font.setStyleHint(hint);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
} // namespace

QFont TimesNewRoman(int pixelHeight, bool bold)
{
    return Face("Times New Roman", {"Liberation Serif", "DejaVu Serif"}, QFont::Serif, pixelHeight, bold);
}

QFont MsSansSerif(int pixelHeight, bool bold)
{
    return Face("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}, QFont::SansSerif, pixelHeight, bold);
}
