/*
 * Checks the Windows-1252 conversions. Text and every one of the 256 byte values survive a round
 * trip through ToAnsi and FromAnsi. UnmappableCharacters lists once, in order of first appearance,
 * each character the code page cannot hold; a character outside the BMP counts as one character,
 * and a lone surrogate is reported.
 */
#include "data/codepage.h"

#include <gtest/gtest.h>

TEST(Codepage, ConvertsToWindows1252Bytes)
{
    const QString text = QStringLiteral("caf\u00e9 \u20ac\u2026 \u00ff\r\n");
    EXPECT_EQ(ToAnsi(text), QByteArray("caf\xe9 \x80\x85 \xff\r\n"));
    EXPECT_EQ(FromAnsi(ToAnsi(text)), text);
}

TEST(Codepage, EveryByteDecodesToOneCharacterAndBack)
{
    QByteArray all;
    for (int c = 0; c < 256; ++c)
        all += char(c);
    const QString decoded = FromAnsi(all);
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(decoded.at(0x80), QChar(0x20AC));
    EXPECT_EQ(ToAnsi(decoded), all);
    EXPECT_TRUE(UnmappableCharacters(decoded).isEmpty());
}

TEST(Codepage, ReportsEachCharacterItCannotHoldOnce)
{
    const QString grinning = QString::fromUcs4(U"\U0001F600", 1);
    const QString text = QStringLiteral("a\u0416b\u20ac") + grinning + QStringLiteral("\u0416c\u4e2d");
    EXPECT_EQ(UnmappableCharacters(text), QStringLiteral("\u0416") + grinning + QStringLiteral("\u4e2d"));
    EXPECT_TRUE(UnmappableCharacters(QStringLiteral("Plain text, \u00e9t\u00e9 \u2013 \u201cquoted\u201d")).isEmpty());
    EXPECT_TRUE(UnmappableCharacters(QString()).isEmpty());
}

TEST(Codepage, ReportsALoneSurrogate)
{
    const QString text = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("c");
    EXPECT_EQ(UnmappableCharacters(text), QString(QChar(0xD800)));
}
