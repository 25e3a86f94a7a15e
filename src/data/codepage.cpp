/*
 * Converts between QString and Windows-1252 bytes with stateless Qt codecs, and finds the
 * characters that code page cannot hold. UnmappableCharacters walks the text one code point at a
 * time, joining surrogate pairs, skips the ranges that surely map and any character already
 * checked, and tries each other character with a fresh encoder, so each distinct character costs
 * one encode at most.
 */
#include "data/codepage.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char *const CodePage = "windows-1252";

QStringEncoder MakeEncoder()
{
    return QStringEncoder(CodePage, QStringConverter::Flag::Stateless);
}

// ASCII and U+00A0..U+00FF stand at the same codes in Windows-1252.
bool SurelyMappable(char32_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

bool Mappable(const QString &character)
{
    // A fresh encoder per character keeps an error from one character from marking the next; the
    // result must also be a single byte.
    QStringEncoder encoder = MakeEncoder();
    const QByteArray bytes = encoder.encode(character);
    return !encoder.hasError() && bytes.size() == 1;
}

} // namespace

QByteArray ToAnsi(const QString &text)
{
    QStringEncoder encoder = MakeEncoder();
    return encoder.encode(text);
}

QString FromAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder(CodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString UnmappableCharacters(const QString &text)
{
    QString result;
    QSet<char32_t> seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character; a lone surrogate is unmappable on its own.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
                          && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                   : char32_t(text.at(i).unicode());
        if (pair)
            ++i;
        // Two copies of the same character outside the sure ranges cost one encode; a lone
        // surrogate keeps its own code, is not in those ranges, and goes to the encoder.
        if (SurelyMappable(code) || seen.contains(code))
            continue;
        seen.insert(code);
        if (!Mappable(character))
            result += character;
    }
    return result;
}
