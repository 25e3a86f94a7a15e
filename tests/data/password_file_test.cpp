/*
 * Checks the password file kept in a user's setup folder: how its bytes split into lines, its
 * exact byte layout, reading the stored password back, and how a write reports and survives
 * failures. PasswordFileTest makes a user folder inside a temporary folder. SetPassword encodes a
 * password with the fixture's cipher and hands it to WritePasswordFile, so one TextCipher object
 * is shared by encoding, writing and reading. FileSizeLimit makes writes fail so the tests can
 * check that the earlier file, or no file, remains.
 */
#include "data/password_file.h"
#include "data/user_folders.h"

#include "file_size_limit.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class PasswordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user folder must exist before a write, as MissingUserFolderIsAFolderFailure shows;
        // UserFolderFor alone does not create it.
        userFolder = UserFolderFor(temp.path(), "Ann");
        QDir().mkpath(userFolder);
    }

    // Encodes and then writes with the same cipher, and returns what WritePasswordFile reports.
    PasswordWriteResult SetPassword(const QByteArray &password)
    {
        const QByteArray encoded = EncodePassword(cipher, password);
        return WritePasswordFile(cipher, userFolder, encoded);
    }

    QString filePath() const { return PasswordFilePath(userFolder); }

    TempFolder temp;
    QString userFolder;
    TextCipher cipher;
};

// True when every byte of text is in allowed; an empty text also gives true.
bool AllOf(const QByteArray &text, const char *allowed)
{
    for (char c : text)
        if (!QByteArray(allowed).contains(c))
            return false;
    return true;
}

const char *const Letters = "abcdefghijklmnopqrstuvwxyz";
const char *const LettersDigitsBlanks = "abcdefghijklmnopqrstuvwxyz0123456789 ";

} // namespace

TEST(SplitFileLines, CutsAtEveryKindOfBreakAndStopsAtAZeroByte)
{
    using Lines = QList<QByteArray>;
    // A line ends at "\r\n", a bare "\n" or a bare "\r", and a final break adds no empty line. The
    // first zero byte ends the input, so "\0a" gives no lines and "b\0c" keeps only "b".
    EXPECT_EQ(SplitFileLines(""), Lines{});
    EXPECT_EQ(SplitFileLines("a"), Lines{"a"});
    EXPECT_EQ(SplitFileLines("a\r\n"), Lines{"a"});
    EXPECT_EQ(SplitFileLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitFileLines("a\r\r\nb\n\r"), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(SplitFileLines(QByteArray("a\r\nb\0c\r\nd", 9)), (Lines{"a", "b"}));
    EXPECT_EQ(SplitFileLines(QByteArray("\0a", 2)), Lines{});
}

TEST_F(PasswordFileTest, FileHasTheExactByteLayout)
{
    const QByteArray password = "secret";
    ASSERT_EQ(SetPassword(password), PasswordWriteResult::Written);

    const QByteArray bytes = ReadBytes(filePath());
    // The file is 310 bytes plus the password's length. Eight "\r\n" pairs and one bare "\n" make
    // nine breaks, so SplitFileLines gives nine lines.
    EXPECT_EQ(bytes.size(), password.size() + 310);
    EXPECT_EQ(bytes.count("\r\n"), 8);
    EXPECT_EQ(bytes.count('\r'), 8);
    EXPECT_EQ(bytes.count('\n'), 9); // one bare line feed inside the last line
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains('\0'));

    const QList<QByteArray> lines = SplitFileLines(bytes);
    ASSERT_EQ(lines.size(), 9);

    // The password comes first on the stream, then the lines in file order.
    TextCipher reader;
    reader.ResetCipher();
    reader.EncodeMode = false;
    EXPECT_EQ(reader.TransformString(lines[2]), password);
    EXPECT_EQ(reader.TransformString(lines[0]), "DO NOT DELETE THIS FILE!!!!  ");
    EXPECT_EQ(reader.TransformString(lines[1]), "WARNING!!! Doing so will cause Kelvorn program errors!!!!");
    const QByteArray filler1 = reader.TransformString(lines[3]);
    const QByteArray filler2 = reader.TransformString(lines[4]);
    const QByteArray filler3 = reader.TransformString(lines[5]);
    const QByteArray filler4 = reader.TransformString(lines[6]);
    const QByteArray filler5a = reader.TransformString(lines[7]);
    // A control code passes unchanged but still spends a draw, so this Draw keeps the stream in
    // step for the rest of the last line.
    reader.Draw(224); // the bare line feed
    const QByteArray filler5b = reader.TransformString(lines[8]);

    // Each filler line has a fixed length and alphabet. Line four has exactly 3 blanks and 7
    // digits among its 20 characters, and the last line holds 60 plus 70.
    EXPECT_EQ(filler1.size(), 38);
    EXPECT_TRUE(AllOf(filler1, Letters));
    EXPECT_EQ(filler2.size(), 4);
    EXPECT_TRUE(AllOf(filler2, "0123456789"));
    EXPECT_EQ(filler3.size(), 15);
    EXPECT_TRUE(AllOf(filler3, Letters));
    EXPECT_EQ(filler4.size(), 20);
    EXPECT_TRUE(AllOf(filler4, LettersDigitsBlanks));
    EXPECT_EQ(filler4.count(' '), 3);
    EXPECT_EQ(std::count_if(filler4.begin(), filler4.end(), [](char c) { return c >= '0' && c <= '9'; }), 7);
    EXPECT_EQ(filler5a.size(), 60);
    EXPECT_EQ(filler5b.size(), 70);
    EXPECT_TRUE(AllOf(filler5a + filler5b, LettersDigitsBlanks));
}

TEST_F(PasswordFileTest, StoredPasswordVerifiesOnlyTheExactText)
{
    ASSERT_EQ(SetPassword("tulip 7"), PasswordWriteResult::Written);

    // A read leaves EncodeMode false, and matching is exact: changing case, adding a trailing
    // blank or giving a prefix all fail.
    const StoredPasswordRead first = ReadStoredPassword(cipher, userFolder);
    ASSERT_TRUE(first.password) << first.error.toStdString();
    EXPECT_FALSE(cipher.EncodeMode);
    EXPECT_TRUE(PasswordMatches(*first.password, "tulip 7"));
    EXPECT_FALSE(PasswordMatches(*first.password, "Tulip 7"));
    EXPECT_FALSE(PasswordMatches(*first.password, "tulip 7 "));
    EXPECT_FALSE(PasswordMatches(*first.password, "tulip"));

    // A second check straight after gives the same password.
    const StoredPasswordRead second = ReadStoredPassword(cipher, userFolder);
    ASSERT_TRUE(second.password);
    EXPECT_EQ(*second.password, *first.password);
}

TEST_F(PasswordFileTest, PasswordLineDependsOnlyOnThePasswordCharacters)
{
    // Equal passwords encode alike, one byte per character. Passwords sharing their first three
    // characters share their first three bytes, so each call starts from the same stream position.
    const QByteArray a = EncodePassword(cipher, "abcdef");
    const QByteArray again = EncodePassword(cipher, "abcdef");
    const QByteArray b = EncodePassword(cipher, "abcxyz");
    EXPECT_TRUE(cipher.EncodeMode);
    EXPECT_EQ(a.size(), 6);
    EXPECT_EQ(a, again);
    EXPECT_EQ(a.left(3), b.left(3));
    EXPECT_NE(a.mid(3), b.mid(3));
}

TEST_F(PasswordFileTest, OtherLinesNeverInfluenceVerification)
{
    const QByteArray encoded = EncodePassword(cipher, "rose");
    // The password line is the third line, after a bare "\n" and a bare "\r". The other lines
    // differ in length and content and must not change how it deciphers.
    WriteBytes(filePath(), "first\nsecond line of another length\r" + encoded + "\r\nmore\r\n");
    const StoredPasswordRead read = ReadStoredPassword(cipher, userFolder);
    ASSERT_TRUE(read.password);
    EXPECT_TRUE(PasswordMatches(*read.password, "rose"));
}

TEST_F(PasswordFileTest, ShortMissingOrUnreadableFileIsAnErrorAndLeavesTheCipherAlone)
{
    // RandomState and EncodeMode are set first so the end of the test can prove a failed read
    // leaves the cipher as it was.
    cipher.RandomState = 12345;
    cipher.EncodeMode = true;

    EXPECT_FALSE(ReadStoredPassword(cipher, userFolder).password); // no file

    // The empty file and the two-line file are too short. In the 18-byte case the zero byte cuts
    // off "three", so it also counts as two lines.
    for (const QByteArray &content : {QByteArray(), QByteArray("one\r\ntwo\r\n"), QByteArray("one\r\ntwo\r\n\0three\r\n", 18)}) {
        WriteBytes(filePath(), content);
        const StoredPasswordRead read = ReadStoredPassword(cipher, userFolder);
        EXPECT_FALSE(read.password);
        EXPECT_FALSE(read.error.isEmpty());
    }

    QFile::remove(filePath());
    // A folder at the file's path must also give no password.
    QDir().mkpath(filePath()); // a folder where the file should be
    EXPECT_FALSE(ReadStoredPassword(cipher, userFolder).password);

    EXPECT_EQ(cipher.RandomState, 12345u);
    EXPECT_TRUE(cipher.EncodeMode);
}

TEST_F(PasswordFileTest, CreatesOnlyTheMissingFoldersAndFindsThemInAnyCase)
{
    // "Journal" already exists, so the write must add only the "setup" folder, holding just the
    // password file, writable by other accounts.
    QDir().mkpath(userFolder + "Journal");
    ASSERT_EQ(SetPassword("daisy"), PasswordWriteResult::Written);
    EXPECT_EQ(QDir(userFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"Journal", "setup"}));
    EXPECT_EQ(QDir(userFolder + "setup").entryList(QDir::Files | QDir::Hidden), QStringList{"setup.jpw"});
    EXPECT_TRUE(QFileInfo(filePath()).permissions().testFlag(QFileDevice::WriteOther));

    // Both folders present: the file is replaced and nothing else appears.
    ASSERT_EQ(SetPassword("violet"), PasswordWriteResult::Written);
    EXPECT_EQ(QDir(userFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"Journal", "setup"}));
    // A second write replaces the file, and a read through the upper-case user name finds the
    // stored folder.
    const StoredPasswordRead read = ReadStoredPassword(cipher, UserFolderFor(temp.path(), "ANN"));
    ASSERT_TRUE(read.password);
    EXPECT_EQ(*read.password, "violet");
}

TEST_F(PasswordFileTest, MissingUserFolderIsAFolderFailure)
{
    userFolder = UserFolderFor(temp.path(), "Nobody");
    // With no user folder, the write reports FolderFailed and does not create that folder.
    EXPECT_EQ(SetPassword("x"), PasswordWriteResult::FolderFailed);
    EXPECT_FALSE(QFileInfo::exists(userFolder));
}

TEST_F(PasswordFileTest, FailedWriteKeepsThePreviousFile)
{
    ASSERT_EQ(SetPassword("first"), PasswordWriteResult::Written);
    const QByteArray before = ReadBytes(filePath());
    {
        FileSizeLimit limit(100); // the new file needs 310 bytes and more
        // FailedFilePresent means the write failed while the earlier file remains. The listing
        // shows no leftover file, and the first password still reads back.
        EXPECT_EQ(SetPassword("second"), PasswordWriteResult::FailedFilePresent);
    }
    EXPECT_EQ(ReadBytes(filePath()), before);
    EXPECT_EQ(QDir(SetupFolder(userFolder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"setup.jpw"});
    const StoredPasswordRead read = ReadStoredPassword(cipher, userFolder);
    ASSERT_TRUE(read.password);
    EXPECT_EQ(*read.password, "first");
}

TEST_F(PasswordFileTest, FailedWriteWithNoFileBeforeLeavesNone)
{
    {
        FileSizeLimit limit(100);
        // With nothing there before, the failure is FailedNoFile and no file is left. The setup
        // folder may stay but must be empty.
        EXPECT_EQ(SetPassword("first"), PasswordWriteResult::FailedNoFile);
    }
    EXPECT_FALSE(QFileInfo::exists(filePath()));
    EXPECT_TRUE(QDir(SetupFolder(userFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    QDir().mkpath(filePath()); // a folder standing where the file should be
    // A folder at the file's path also gives FailedNoFile and is left as a folder.
    EXPECT_EQ(SetPassword("first"), PasswordWriteResult::FailedNoFile);
    EXPECT_TRUE(QFileInfo(filePath()).isDir());
}
