/*
 * Tests IniFile, which loads an INI file, takes edits through writeString and writeBool, and
 * writes the result back only when save() is called. The readers follow the rules of the Windows
 * profile functions: names ignore case, values are trimmed and unquoted, and booleans are whole
 * numbers. Writes keep every untouched byte of the file, follow its line breaks, keep each value
 * on one line and store text as Windows-1252. Each test gets a fresh temporary folder. saveAndRead
 * saves, checks that saving succeeded and returns the bytes on disk.
 */
#include "lib/ini_file.h"

#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    QString path = folder.file("shared.ini");

    QByteArray saveAndRead(IniFile &ini)
    {
        EXPECT_TRUE(ini.save());
        return ReadBytes(path);
    }
};

TEST_F(IniFileTest, FirstWriteCreatesTheFile)
{
    IniFile ini(path);
    // With no file and no writes yet, the default is returned.
    EXPECT_EQ(ini.readString("Data", "Flag", "none").toStdString(), "none");
    ini.writeBool("Data", "Flag", true);
    ini.writeString("Data", "Path", "/apps/");
    ini.writeBool("Other", "On", false);
    // A new file uses "\n" line breaks, and sections appear in the order they were first written.
    EXPECT_EQ(saveAndRead(ini).toStdString(), "[Data]\nFlag=1\nPath=/apps/\n[Other]\nOn=0\n");
}

TEST_F(IniFileTest, OtherContentSurvivesByteForByte)
{
    const QByteArray before =
        "; written by another program\n"
        "\n"
        "[Tool.Settings]  \n"
        "  Colour = dark blue   ; not a comment to the profile functions\n"
        "\tWidth=  80\n"
        "\n"
        "\n"
        "[Software.Quillory]\n"
        "version = 1.0\n"
        "Hint=old\n"
        "\n"
        "# trailing note\n"
        "[Zeta]\n"
        "z=1";
    WriteBytes(path, before);

    IniFile ini(path);
    // The blank after "=" survives too, so "version = 1.0" becomes "version = 1.3.4".
    ini.writeString("SOFTWARE.quillory", "Version", "1.3.4"); // key line kept up to "="
    // The "# trailing note" line counts as part of the section, so the new key goes after it.
    ini.writeString("Software.Quillory", "LastRun", "now");   // new key after the last line of its section
    // The new key follows "Width", ahead of the blank lines before the next section.
    ini.writeString("Tool.Settings", "New", "x");              // before the blank lines of a section
    // The unterminated "z=1" line first gains a line break so the new section starts on a line of
    // its own.
    ini.writeString("AllSoftware", "Quillory", "");            // new section at the end
    const QByteArray after =
        "; written by another program\n"
        "\n"
        "[Tool.Settings]  \n"
        "  Colour = dark blue   ; not a comment to the profile functions\n"
        "\tWidth=  80\n"
        "New=x\n"
        "\n"
        "\n"
        "[Software.Quillory]\n"
        "version = 1.3.4\n"
        "Hint=old\n"
        "\n"
        "# trailing note\n"
        "LastRun=now\n"
        "[Zeta]\n"
        "z=1\n"
        "[AllSoftware]\n"
        "Quillory=\n";
    EXPECT_EQ(saveAndRead(ini).toStdString(), after.toStdString());
}

TEST_F(IniFileTest, NewLinesFollowWindowsLineBreaks)
{
    // The "\r\n" breaks in the file are reused for every new line, including the one added to the
    // unterminated "x=2".
    WriteBytes(path, "[A]\r\nk=1\r\n\r\n[B]\r\nx=2");
    IniFile ini(path);
    ini.writeString("A", "k", "9");
    ini.writeString("A", "m", "3");
    ini.writeString("C", "n", "4");
    EXPECT_EQ(saveAndRead(ini).toStdString(), "[A]\r\nk=9\r\nm=3\r\n\r\n[B]\r\nx=2\r\n[C]\r\nn=4\r\n");
    EXPECT_EQ(IniFile(path).readString("b", "X").toStdString(), "2");
}

TEST_F(IniFileTest, ReadsAsTheProfileFunctionsDo)
{
    // A key before any section is never found. Blanks around a value are trimmed and one pair of
    // quotes is removed. Only the first of two sections with the same name is read. An empty value
    // is returned as it is, not replaced by the default.
    WriteBytes(path,
               "k=outside any section\n"
               "[Data]\n"
               "  Path =  \"/quoted/\"  \n"
               "Name='x'\n"
               "Empty=\n"
               "[data]\n"
               "Late=second section of the same name is not read\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.readString("DATA", "path").toStdString(), "/quoted/");
    EXPECT_EQ(ini.readString("Data", "Name").toStdString(), "x");
    EXPECT_EQ(ini.readString("Data", "Empty", "default").toStdString(), "");
    EXPECT_EQ(ini.readString("Data", "Late", "default").toStdString(), "default");
    EXPECT_EQ(ini.readString("Data", "k", "default").toStdString(), "default");
}

TEST_F(IniFileTest, BooleansAreWholeNumbers)
{
    // For example, "0XfF" is read as 255 and so is true, while "1.5" and "0x" are not whole
    // numbers and read as false.
    const struct {
        const char *stored;
        bool expected;
    } cases[] = {
        {"1", true}, {"2", true}, {"-1", true}, {"0x1", true}, {"0XfF", true}, {" 7 ", true},
        {"0", false}, {"0x0", false}, {"yes", false}, {"", false}, {"1.5", false}, {"0x", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        WriteBytes(path, QByteArray("[S]\nFlag=") + c.stored + "\n");
        EXPECT_EQ(IniFile(path).readBool("S", "Flag", false), c.expected);
    }
    // The default is used only when the key is absent.
    EXPECT_TRUE(IniFile(path).readBool("S", "Missing", true));
}

TEST_F(IniFileTest, ValuesStayOnOneLine)
{
    IniFile ini(path);
    // CR and LF each become a blank, so the value cannot start a new key or section.
    ini.writeString("S", "k", "a\n[Software]\nEvil=1\r");
    EXPECT_EQ(saveAndRead(ini).toStdString(), "[S]\nk=a [Software] Evil=1 \n");
}

TEST_F(IniFileTest, TextIsWindows1252)
{
    IniFile ini(path);
    ini.writeString("S", "k", QString::fromUtf8("Zoë €"));
    // Each character is stored as a single Windows-1252 byte and read back as the same string.
    EXPECT_EQ(saveAndRead(ini), QByteArray("[S]\nk=Zo\xEB \x80\n"));
    EXPECT_EQ(IniFile(path).readString("S", "k"), QString::fromUtf8("Zoë €"));
}

TEST_F(IniFileTest, FileFoundInAnyLetterCase)
{
    // The existing file, in whatever case it is stored, is read and rewritten. No second file with
    // the requested case is created.
    WriteBytes(folder.file("SHARED.INI"), "[S]\nk=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "k").toStdString(), "1");
    ini.writeString("S", "k", "2");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(ReadBytes(folder.file("SHARED.INI")).toStdString(), "[S]\nk=2\n");
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(IniFileTest, RefusedWritesLeaveNothingBehind)
{
    WriteBytes(folder.file("plain"), "a file, not a folder");
    IniFile underFile(folder.file("plain/x.ini"));
    underFile.writeString("S", "k", "v");
    EXPECT_FALSE(underFile.save());

    // A file that exists but cannot be read is never replaced by our keys alone.
    QDir().mkpath(path);
    IniFile unreadable(path);
    unreadable.writeString("S", "k", "v");
    EXPECT_FALSE(unreadable.save());
    EXPECT_TRUE(QFileInfo(path).isDir());
    // After both refusals "plain" is still the only file, so no temporary or partial file was
    // left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(" ").toStdString(), "plain");
}

TEST(IniFileMessages, UnableToWrite)
{
    EXPECT_EQ(UnableToWrite("Kelvorn.ini").toStdString(), "Unable to write to Kelvorn.ini");
}

} // namespace
