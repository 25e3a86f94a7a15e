/*
 * Checks small text helpers: adding a trailing separator, taking left or right parts, ASCII-only
 * case folding, case-blind search and the blank test.
 */
#include "data/text_functions.h"

#include <gtest/gtest.h>

TEST(TextFunctions, AddBackslash)
{
    // Empty text stays empty, and a path already ending in "/" is left as it is.
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("/home/ann"), "/home/ann/");
    EXPECT_EQ(AddBackslash("/home/ann/"), "/home/ann/");
    EXPECT_EQ(AddBackslash("/"), "/");
}

TEST(TextFunctions, LeftAndRightText)
{
    EXPECT_EQ(LeftText("abc", 0), "");
    EXPECT_EQ(LeftText("abc", -1), "");
    EXPECT_EQ(LeftText("abc", 2), "ab");
    EXPECT_EQ(LeftText("abc", 5), "abc");
    EXPECT_EQ(RightText("abc", 0), "");
    EXPECT_EQ(RightText("abc", -3), "");
    EXPECT_EQ(RightText("abc", 2), "bc");
    EXPECT_EQ(RightText("abc", 5), "abc");
}

TEST(TextFunctions, FoldAsciiCaseLowersOnlyLettersAToZ)
{
    EXPECT_EQ(FoldAsciiCase("/Apps/ÉBÈNE/Z").toStdString(), "/apps/ÉbÈne/z");
}

TEST(TextFunctions, PosNoCaseLowersOnlyAsciiLetters)
{
    EXPECT_EQ(PosNoCase("ABC", "xxabcxx"), 3);
    EXPECT_EQ(PosNoCase("abc", "XXABCXX"), 3);
    EXPECT_EQ(PosNoCase("b", "abcb"), 2);
    EXPECT_EQ(PosNoCase("abd", "xxabcxx"), 0);
    EXPECT_EQ(PosNoCase(QStringLiteral("\u00c9"), QStringLiteral("caf\u00e9")), 0);
    EXPECT_EQ(PosNoCase("", "abc"), 0);
    EXPECT_EQ(PosNoCase("abcd", "abc"), 0);
}

TEST(TextFunctions, BlankMeansNothingAboveCode32)
{
    // Blank means every code is 32 or below, so a zero byte is blank while a no-break space or
    // byte 0xE9 is not.
    EXPECT_TRUE(IsBlank(QString()));
    EXPECT_TRUE(IsBlank(QStringLiteral(" \t\r\n ")));
    EXPECT_FALSE(IsBlank(QStringLiteral("  a ")));
    EXPECT_FALSE(IsBlank(QStringLiteral("\u00a0")));
    EXPECT_TRUE(IsBlank(QByteArray("\r\n\0 ", 4)));
    EXPECT_FALSE(IsBlank(QByteArray(" \xe9")));
}
