/*
 * A fixed-size modal list dialog for choosing a page. The caller fills it with ListPages and sets
 * CurrentPage before showing it; FormShow preselects that row when the program shows the window,
 * and OK writes the chosen row back to CurrentPage before accepting. Cancel and the close box
 * reject and leave CurrentPage as it was.
 */
#include "forms/FileSelect.h"

#include "forms/button_pictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {
QPushButton *DialogButton(QWidget *parent, const QString &caption, ButtonGlyph glyph, const QRect &geometry)
{
    auto *button = new QPushButton(ButtonPicture(glyph), caption, parent);
    button->setGeometry(geometry);
    // The caption doubles as the accessible name.
    button->setAccessibleName(caption);
    return button;
}
} // namespace

TFmSelectFile::TFmSelectFile(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("File selection"));
    setFixedSize(324, 348);
    // Centred once, at construction, on the primary screen's usable area; with no screen the
    // window keeps Qt's default place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Lblcaption = new QLabel(QStringLiteral("Please make your selection from the list below."), this);
    Lblcaption->setGeometry(12, 10, 300, 20);

    LbSelectFile = new QListWidget(this);
    LbSelectFile->setGeometry(12, 36, 300, 258);
    LbSelectFile->setAccessibleName(QStringLiteral("Pages"));

    BitBtn1 = DialogButton(this, QStringLiteral("OK"), ButtonGlyph::Ok, QRect(60, 306, 94, 30));
    BitBtn1->setDefault(true);
    BitBtn2 = DialogButton(this, QStringLiteral("Cancel"), ButtonGlyph::Cancel, QRect(170, 306, 94, 30));

    connect(BitBtn1, &QPushButton::clicked, this, &TFmSelectFile::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFmSelectFile::ListPages(const QStringList &names)
{
    // clear deletes the previous items before the new names are appended in the order given.
    LbSelectFile->clear();
    LbSelectFile->addItems(names);
}

void TFmSelectFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // only the program's own show reruns FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TFmSelectFile::FormShow()
{
    // A position outside 0 to count - 1, such as the -1 left by an earlier OK with nothing
    // selected, leaves no row current.
    if (LbSelectFile->count() > 0)
        LbSelectFile->setCurrentRow(CurrentPage);
}

void TFmSelectFile::BitBtn1Click()
{
    const QList<QListWidgetItem *> selected = LbSelectFile->selectedItems();
    // selectedItems is read rather than currentRow, so a current row that is not selected still
    // gives -1.
    CurrentPage = selected.isEmpty() ? -1 : LbSelectFile->row(selected.first());
    accept();
}
