/*
 * Checks how RegisterInSuite records this program in the shared Kelvorn.ini in the configuration
 * folder. The tests cover the exact text of a first record, when OldPath is written, membership in
 * the three lists, the LastRun text format, and that other programs' lines survive every rewrite.
 * Each test starts from the fresh folders and empty message sink set up by the test main. Results
 * are read back through IniFile or as raw bytes, and write failures are checked through the status
 * file and the recorded messages.
 */
#include "lib/suite_registration.h"

#include "data/user_folders.h"
#include "lib/acl.h"
#include "lib/ini_file.h"
#include "test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Two fixed start times on different days, so a second start always changes LastRun.
const QDateTime FirstStart(QDate(2024, 3, 5), QTime(14, 7, 9));
const QDateTime NextStart(QDate(2024, 3, 6), QTime(9, 30, 0));

class SuiteTest : public ::testing::Test {
protected:
    // Computed when the fixture is built, so a test that later moves WindowsFolder still reads the
    // first location through this path.
    QString suiteFile = appPaths().WindowsFolder + "Kelvorn.ini";

    // Accepts username and password but not filename. The time is passed in so LastRun is
    // predictable.
    void start(const QDateTime &now, bool listed = true)
    {
        RegisterInSuite("Quillory", "1.3.4", "An easy to use personal journal program",
                        true, true, false, listed, now);
    }
    QString record(const QString &key) const
    {
        return IniFile(suiteFile).readString("Software.Quillory", key, "<none>");
    }
    std::string suiteText() const { return ReadBytes(suiteFile).toStdString(); }
};

TEST_F(SuiteTest, FirstStartCreatesTheRecord)
{
    start(FirstStart);
    // A first start writes the key in Software, then the record with flags as 1 or 0, then the key
    // in AllSoftware. There is no OldPath because there was no earlier FilePath.
    const std::string expected = "[Software]\nQuillory=\n"
                                 "[Software.Quillory]\n"
                                 "Version=1.3.4\n"
                                 "Hint=An easy to use personal journal program\n"
                                 "AcceptUsername=1\nAcceptPassword=1\nAcceptFilename=0\n"
                                 "ListApplication=1\n"
                                 "FilePath=" + appPaths().AppFolder.toStdString() + "\n"
                                 "LastRun=" + LastRunText(FirstStart).toStdString() + "\n"
                                 "[AllSoftware]\nQuillory=\n";
    EXPECT_EQ(suiteText(), expected);
    // After the write, the file must be writable by other accounts.
    EXPECT_TRUE(QFileInfo(suiteFile).permissions() & QFile::WriteOther) << "opened to all accounts";
    // A successful write leaves no status file behind.
    EXPECT_FALSE(QFileInfo::exists(statusValues().StatusFile)) << "nothing to report";
}

TEST_F(SuiteTest, SameFolderAgainWritesNoOldPath)
{
    start(FirstStart);
    const QString firstText = QString::fromStdString(suiteText());
    start(NextStart);
    EXPECT_EQ(record("OldPath").toStdString(), "<none>");
    EXPECT_EQ(record("LastRun"), LastRunText(NextStart));
    // The second start changes only LastRun; every other byte, including key order, matches the
    // first text.
    EXPECT_EQ(suiteText(), QString(firstText).replace(LastRunText(FirstStart), LastRunText(NextStart)).toStdString());

    // The same folder spelled with other letters A to Z is no move either.
    appPaths().AppFolder = appPaths().AppFolder.toUpper();
    // A difference in letter case alone writes no OldPath, but FilePath takes the new spelling.
    start(NextStart);
    EXPECT_EQ(record("OldPath").toStdString(), "<none>");
    EXPECT_EQ(record("FilePath"), appPaths().AppFolder);
}

TEST_F(SuiteTest, MovedProgramKeepsItsOldPathAndDate)
{
    const QString firstFolder = appPaths().AppFolder;
    start(FirstStart);
    // A different folder makes the previous FilePath become OldPath and the previous LastRun
    // become OldPathDate.
    appPaths().AppFolder = firstFolder + "moved/";
    start(NextStart);
    EXPECT_EQ(record("OldPath"), firstFolder);
    EXPECT_EQ(record("OldPathDate"), LastRunText(FirstStart));
    EXPECT_EQ(record("FilePath"), firstFolder + "moved/");
    EXPECT_EQ(record("LastRun"), LastRunText(NextStart));
}

TEST_F(SuiteTest, PreviousFolderWithoutLastRun)
{
    // The earlier record uses lower-case section and key names, so the lookup must ignore case.
    // With no LastRun present, OldPathDate is written empty.
    WriteBytes(suiteFile, "[software.quillory]\nfilepath=/old/place/\n");
    start(FirstStart);
    EXPECT_EQ(record("OldPath").toStdString(), "/old/place/");
    EXPECT_EQ(record("OldPathDate").toStdString(), "");
}

TEST_F(SuiteTest, ListedAfterHiddenStaysInBothLists)
{
    start(FirstStart, false);
    // A hidden start leaves the key out of Software and writes ListApplication as 0.
    EXPECT_EQ(IniFile(suiteFile).readString("Software", "Quillory", "<none>").toStdString(), "<none>");
    EXPECT_EQ(record("ListApplication").toStdString(), "0");
    start(NextStart, true);
    const IniFile ini(suiteFile);
    // After the later listed start, the key from the hidden start stays in HiddenSoftware and is
    // added to Software and AllSoftware, each with an empty value.
    EXPECT_EQ(ini.readString("HiddenSoftware", "Quillory", "<none>").toStdString(), "");
    EXPECT_EQ(ini.readString("Software", "Quillory", "<none>").toStdString(), "");
    EXPECT_EQ(ini.readString("AllSoftware", "Quillory", "<none>").toStdString(), "");
    EXPECT_EQ(record("ListApplication").toStdString(), "1");
}

TEST_F(SuiteTest, LastRunText)
{
    // At exactly midnight only the short month/day/year date is written. Any other time adds a
    // 12-hour clock with AM or PM and no zone.
    EXPECT_EQ(LastRunText(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0))).toStdString(), "3/5/24");
    EXPECT_EQ(LastRunText(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1))).toStdString(), "3/5/24 12:00:01 AM");
    EXPECT_EQ(LastRunText(FirstStart).toStdString(), "3/5/24 2:07:09 PM") << "no time zone";

    // The same midnight rule holds for LastRun as written to the file.
    start(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)));
    EXPECT_EQ(record("LastRun").toStdString(), "3/5/24");
}

TEST_F(SuiteTest, RefusedWriteIsOnlyRecorded)
{
    WriteBytes(appPaths().AppFolder + "blocker", "a file where a folder should be");
    // A plain file named blocker puts the configuration folder below a file, so the ini cannot be
    // written.
    appPaths().WindowsFolder = appPaths().AppFolder + "blocker/";
    start(FirstStart);
    // This failure is not shown to the user. It goes to the status file as LastError, with Flag 0
    // under Kelvorn.Data.
    EXPECT_TRUE(recordedMessages().messages.empty());
    const IniFile status(statusValues().StatusFile);
    EXPECT_EQ(status.readString("Kelvorn.LastError", "Description").toStdString(), "Unable to write to Kelvorn.ini");
    EXPECT_EQ(status.readString("Kelvorn.Data", "Flag").toStdString(), "0");
}

TEST_F(SuiteTest, RefusedRecordShowsItsOwnError)
{
    WriteBytes(appPaths().AppFolder + "blocker", "a file where a folder should be");
    appPaths().WindowsFolder = appPaths().AppFolder + "blocker/";
    // With the status file also below the blocker, recording the error fails too, and that second
    // failure is the one message shown.
    statusValues().StatusFile = appPaths().AppFolder + "blocker/quillory.kv";
    start(FirstStart);
    ASSERT_EQ(recordedMessages().messages.size(), 1u);
    EXPECT_EQ(recordedMessages().texts()[0], "Unable to write to " + statusValues().StatusFile);
}

// Our own lines taken out: this program's record and its key in the lists.
QByteArray OtherProgramsLines(const QByteArray &text)
{
    QList<QByteArray> kept;
    bool inOurRecord = false;
    for (const QByteArray &line : text.split('\n')) {
        // Each section header resets the flag, and only an exact, case-sensitive match of this
        // program's header turns it on.
        if (line.startsWith('['))
            inOurRecord = line == "[Software.Quillory]";
        // Blank lines are kept everywhere, and a Quillory= line is dropped in every section.
        if (line.isEmpty() || (!inOurRecord && line != "Quillory="))
            kept << line;
    }
    return kept.join('\n');
}

TEST_F(SuiteTest, OtherProgramsSurviveEveryWrite)
{
    // Another program's entries, including comments, blank lines, spaces around = and a comment
    // inside a record, must come back byte for byte.
    const QByteArray others = "; the maker's registry\n"
                              "\n"
                              "[Software]\n"
                              "  Editor = \n"
                              "Atlas=\n"
                              "\n"
                              "[Software.Atlas]\n"
                              "Version = 2.0\n"
                              "FilePath=/opt/atlas/\n"
                              "; moved once\n"
                              "LastRun=1/1/20\n"
                              "\n"
                              "[AllSoftware]\n"
                              "Editor=\n"
                              "Atlas=\n";
    WriteBytes(suiteFile, others);

    start(FirstStart);
    // New keys go after the last line of their section, before its blank lines.
    const std::string afterFirst = ReadBytes(suiteFile).toStdString();
    // Our key goes right after Atlas= and before the blank line, and the start of the file is
    // otherwise untouched.
    const std::string head = "; the maker's registry\n\n[Software]\n  Editor = \nAtlas=\nQuillory=\n\n[Software.Atlas]\n";
    EXPECT_EQ(afterFirst.substr(0, head.size()), head);
    // AllSoftware has no trailing blank line, so the key is appended to it and the new record
    // follows it at the end.
    EXPECT_NE(afterFirst.find("[AllSoftware]\nEditor=\nAtlas=\nQuillory=\n[Software.Quillory]\n"), std::string::npos);

    // Two more starts from new folders, the second with an earlier time, so OldPath and
    // OldPathDate are first added and then replaced.
    for (const QDateTime &now : {NextStart, FirstStart}) {
        appPaths().AppFolder += "moved/";
        start(now);
        EXPECT_EQ(OtherProgramsLines(ReadBytes(suiteFile)).toStdString(), others.toStdString());
    }
}

} // namespace
