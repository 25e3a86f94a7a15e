/*
 * Tests command-line option parsing. BuildCommandText joins the arguments with blanks into one
 * stored text, turning each "-" or "/" except the last character into "/" and making the letter
 * after it upper case. GetOptionValue reads that stored text, so BuildCommandText must be called
 * first. It takes the first "/" plus the letter and returns the text up to the next option start,
 * cut to 255 characters, then trimmed and decoded by DecodeEscapes.
 */
#include "lib/params.h"

#include <gtest/gtest.h>

namespace {

struct OptionCase {
    const char *what;
    QStringList arguments;
    char letter;
    QString expected;
};

const QString Long300 = QString(300, QLatin1Char('a'));

// In "cut counts leading blanks", the value is a blank plus 300 letters. Cutting it to 255
// characters and then trimming leaves 254 letters.
const OptionCase OptionCases[] = {
    {"no arguments", {}, 'U', ""},
    {"no arguments, password", {}, 'P', ""},
    {"user of two options", {"/Uann", "/Psecret"}, 'U', "ann"},
    {"password of two options", {"/Uann", "/Psecret"}, 'P', "secret"},
    {"hyphen and lower case", {"-uguest"}, 'U', "guest"},
    {"asked in lower case", {"/Uguest"}, 'u', "guest"},
    {"unquoted words joined by one blank", {"/U", "first", "second"}, 'U', "first second"},
    {"quoted words keep their blanks", {"/Ufirst   second"}, 'U', "first   second"},
    {"hyphen ends the value", {"/Ufirst-second"}, 'U', "first"},
    {"the rest is option S", {"/Ufirst-second"}, 'S', "econd"},
    {"%d is a hyphen", {"/Ufirst%dsecond"}, 'U', "first-second"},
    {"%b at both ends survives", {"/U%bann%b"}, 'U', " ann "},
    {"%q %s %p", {"/Ua%qb%sc%pd"}, 'U', "a\"b/c%d"},
    {"unknown escape vanishes", {"/Ua%xb"}, 'U', "ab"},
    {"unknown upper-case escape vanishes", {"/Ua%Xb"}, 'U', "ab"},
    {"upper-case escape letters count", {"/Ua%Bb%Dc%Sd%Pe%Qf"}, 'U', "a b-c/d%e\"f"},
    {"two percent signs and p", {"/Ua%%pb"}, 'U', "a%b"},
    {"trailing percent sign is dropped", {"/Uab%"}, 'U', "ab"},
    {"value cut to 255 characters", {"/U" + Long300}, 'U', QString(255, QLatin1Char('a'))},
    {"cut counts leading blanks", {"/U", Long300}, 'U', QString(254, QLatin1Char('a'))},
    {"first occurrence counts", {"/Uann", "/Ubob"}, 'U', "ann"},
    {"trailing hyphen stays", {"/Uann-"}, 'U', "ann-"},
    {"two hyphens", {"--uann"}, 'U', "ann"},
    {"absent option", {"/Uann"}, 'P', ""},
    {"control characters trimmed", {"\t/Uann\n"}, 'U', "ann"},
};

TEST(Params, OptionValuesFromArguments)
{
    for (const OptionCase &c : OptionCases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the stored command text for each case, so no case sees the arguments of the one
        // before it.
        BuildCommandText(c.arguments);
        EXPECT_EQ(GetOptionValue(QLatin1Char(c.letter)).toStdString(), c.expected.toStdString());
    }
}

TEST(Params, CommandTextIsNormalisedOnce)
{
    BuildCommandText({});
    EXPECT_TRUE(CommandText().isEmpty());

    BuildCommandText({"-uann", "x-y", "/p", "-"});
    // Every hyphen or slash becomes an option start except the very last character.
    EXPECT_EQ(CommandText().toStdString(), "/Uann x/Y /P -");

    BuildCommandText({"--ab"});
    // Both hyphens become "/", and only the letter after the second one is made upper case.
    EXPECT_EQ(CommandText().toStdString(), "//Ab");
}

TEST(Params, DecodeEscapesTrimsBeforeDecoding)
{
    // Trimming comes first, so the blank that "%b" produces survives.
    EXPECT_EQ(DecodeEscapes("  %bx  ").toStdString(), " x");
    EXPECT_EQ(DecodeEscapes("%").toStdString(), "");
    EXPECT_EQ(DecodeEscapes("%%%%").toStdString(), "");
}

} // namespace
