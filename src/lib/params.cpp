#include "lib/params.h"

namespace {

// The value an option may hold at most, counted before trimming and decoding.
constexpr int MaxOptionLength = 255;

// Trims every character with a code up to 32 at both ends.
QString TrimLowCodes(const QString &text)
{
    int first = 0;
    int last = text.size() - 1;
    while (first <= last && text[first].unicode() <= 32)
        ++first;
    while (last >= first && text[last].unicode() <= 32)
        --last;
    return text.mid(first, last - first + 1);
}

QChar UpperAscii(QChar c)
{
    return (c >= 'a' && c <= 'z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

QChar LowerAscii(QChar c)
{
    return (c >= 'A' && c <= 'Z') ? QChar(c.unicode() - 'A' + 'a') : c;
}

// What the letter after a percent sign stands for; nothing for any other
// letter. Upper-case letters count as their lower-case forms.
QString EscapedText(QChar letter)
{
    switch (LowerAscii(letter).unicode()) {
    case 'b': return QStringLiteral(" ");
    case 'q': return QStringLiteral("\"");
    case 'p': return QStringLiteral("%");
    case 'd': return QStringLiteral("-");
    case 's': return QStringLiteral("/");
    default: return {};
    }
}

} // namespace

QString &CommandText()
{
    static QString text;
    return text;
}

void BuildCommandText(const QStringList &arguments)
{
    QString text;
    for (const QString &argument : arguments)
        text += QLatin1Char(' ') + argument;
    text = TrimLowCodes(text);

    // The last character is never looked at: a trailing hyphen or slash stays.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '-' || text[i] == '/') {
            text[i] = QLatin1Char('/');
            text[i + 1] = UpperAscii(text[i + 1]);
        }
    }
    CommandText() = text;
}

QString GetOptionValue(QChar letter)
{
    const QString &text = CommandText();
    if (text.isEmpty())
        return {};
    const QString key = QStringLiteral("/") + UpperAscii(letter);
    const int at = text.indexOf(key);
    if (at < 0)
        return {};
    QString raw = text.mid(at + key.size(), MaxOptionLength);
    const int slash = raw.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        raw.truncate(slash);
    return DecodeEscapes(raw);
}

QString DecodeEscapes(const QString &raw)
{
    const QString text = TrimLowCodes(raw);
    QString result;
    bool escapePending = false;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // A percent sign at the very end has no letter and yields nothing.
            if (i + 1 < text.size())
                result += EscapedText(text[i + 1]);
            escapePending = true;
        } else if (escapePending) {
            escapePending = false; // the escape's letter, already used
        } else {
            result += text[i];
        }
    }
    return result;
}
