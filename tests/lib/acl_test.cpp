/*
 * Tests the status file, which records whether the permission repair has been done for this
 * program folder, and the last error. StatusPathsFor derives the file and folder from a program
 * path, and InitStatusValues fills the shared statusValues() record from the platform.
 * RepairDoneHere, RepairNeeded, ReportError, MarkRepairDone and WriteStatus take no paths and read
 * that record, so the tests change its fields in place to point them elsewhere. Messages the code
 * shows are checked through recordedMessages(), and WarningBox is checked the same way.
 */
#include "lib/acl.h"

#include "data/codepage.h"
#include "lib/platform.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(StatusPaths, FromTheProgramPath)
{
    // Only the last extension is replaced. ".exe" becomes ".kv", "a.b.exe" becomes "a.b.kv", and a
    // name with no extension gains ".kv". A dot in a folder name, as in "/opt.d/", is not an
    // extension. A path with no slash has an empty folder, and an empty path gives empty results.
    const struct {
        const char *module, *file, *folder;
    } cases[] = {
        {"/opt/quillory/quillory", "/opt/quillory/quillory.kv", "/opt/quillory/"},
        {"/opt/quillory/quillory.exe", "/opt/quillory/quillory.kv", "/opt/quillory/"},
        {"/opt/a.b.exe", "/opt/a.b.kv", "/opt/"},
        {"/opt.d/quillory", "/opt.d/quillory.kv", "/opt.d/"},
        {"/opt/dir:x.exe", "/opt/dir:x.kv", "/opt/"}, // ":" is an ordinary character here
        {"quillory", "quillory.kv", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        const StatusValues values = StatusPathsFor(c.module);
        EXPECT_EQ(values.StatusFile.toStdString(), c.file);
        EXPECT_EQ(values.StatusFolder.toStdString(), c.folder);
    }
}

TEST(StatusPaths, InitialisedFromThePlatform)
{
    // IsNT is expected to be true even on this platform.
    InitStatusValues();
    const StatusValues &values = statusValues();
    EXPECT_TRUE(values.IsNT);
    EXPECT_EQ(values.IsAdmin, platform::isAdmin());
    // The stored file must be exactly what StatusPathsFor derives from the module path.
    EXPECT_EQ(values.StatusFile, StatusPathsFor(platform::modulePath()).StatusFile);
    EXPECT_TRUE(values.StatusFile.endsWith(".kv"));
}

class StatusFileTest : public ::testing::Test {
protected:
    // This is a reference to the single shared record, so an assignment here changes what the
    // functions under test read.
    StatusValues &status = statusValues();

    void writeStatusFile(const QByteArray &flag, const QString &path)
    {
        // Uses the same layout that ReportError and MarkRepairDone write, with the path converted
        // by ToAnsi.
        WriteBytes(status.StatusFile, "[Kelvorn.Data]\nFlag=" + flag + "\nPath=" + ToAnsi(path) + "\n");
    }
};

TEST_F(StatusFileTest, RepairDoneHereByTheStoredFlagAndPath)
{
    // StatusFolder with a letter outside A to Z, whose case must count.
    const QString root = QFileInfo(status.StatusFolder).absolutePath() + "/";
    // The letters É and è let the cases below show that only A to Z compare without regard to
    // case.
    status.StatusFolder = root + "Ébène/";
    status.StatusFile = status.StatusFolder + "quillory.kv";
    const QString here = status.StatusFolder;

    EXPECT_FALSE(RepairDoneHere()) << "absent";

    // The stored path counts only if it equals the status folder, slash included, or that folder
    // plus the file name. The flag counts if it is a nonzero whole number, and a 0x prefix is read
    // as hexadecimal, so "0x1" is true while "yes" and "" are false.
    const struct {
        const char *what;
        QByteArray flag;
        QString path;
        bool done;
    } cases[] = {
        {"done here", "1", here, true},
        {"file named as well", "1", here + "quillory.kv", true},
        {"another folder", "1", root + "elsewhere/", false},
        {"letters A to Z in another case", "1", here.toUpper().replace("ÉBÈNE", "Ébène"), true},
        {"a letter outside A to Z in another case", "1", root + "ébène/", false},
        {"stored without its trailing slash", "1", root + "Ébène", false},
        {"empty path", "1", "", false},
        {"flag 2", "2", here, true},
        {"flag 0x1", "0x1", here, true},
        {"flag 0", "0", here, false},
        {"flag yes", "yes", here, false},
        {"flag empty", "", here, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the whole file, so no case depends on the one before it.
        writeStatusFile(c.flag, c.path);
        EXPECT_EQ(RepairDoneHere(), c.done);
    }
}

TEST_F(StatusFileTest, StatusFileFoundInAnyLetterCase)
{
    // Both the file name and the section and key names are matched without regard to letter case.
    WriteBytes(status.StatusFolder + "QUILLORY.KV", "[kelvorn.data]\nflag=1\npath=" + status.StatusFolder.toUtf8() + "\n");
    EXPECT_TRUE(RepairDoneHere());
}

TEST_F(StatusFileTest, RepairNeededOnlyForAnAdministratorOnNT)
{
    // Repair is needed only when IsNT, IsAdmin and "not done here" all hold. Each later row breaks
    // exactly one of them.
    const struct {
        bool nt, admin, doneHere, needed;
    } cases[] = {
        {true, true, false, true},
        {true, true, true, false},
        {false, true, false, false},
        {true, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.nt << c.admin << c.doneHere);
        // Removing the file first means the done-here state comes only from this row.
        QFile::remove(status.StatusFile);
        if (c.doneHere)
            writeStatusFile("1", status.StatusFolder);
        status.IsNT = c.nt;
        status.IsAdmin = c.admin;
        EXPECT_EQ(RepairNeeded(), c.needed);
    }
}

TEST_F(StatusFileTest, ReportErrorThenMarkRepairDoneKeepsTheLastError)
{
    status.IsAdmin = true;
    const QString path = "Path=" + status.StatusFolder + "\n";

    ReportError("disk full");
    // After both calls the section holds an empty Description, and AccessLevel=1 comes from
    // IsAdmin being true.
    ReportError(""); // an empty description replaces the previous one
    EXPECT_EQ(ReadBytes(status.StatusFile).toStdString(),
              ("[Kelvorn.Data]\nFlag=0\n" + path + "[Kelvorn.LastError]\nDescription=\nAccessLevel=1\n").toStdString());
    EXPECT_TRUE(QFileInfo(status.StatusFile).permissions() & QFile::WriteOther) << "opened to all accounts";

    status.IsAdmin = false;
    // Only Flag changes to 1. The LastError section, including AccessLevel=1 from the earlier
    // call, is kept even though IsAdmin is now false.
    const StatusWrite done = MarkRepairDone();
    EXPECT_TRUE(done.written);
    EXPECT_EQ(ReadBytes(status.StatusFile).toStdString(),
              ("[Kelvorn.Data]\nFlag=1\n" + path + "[Kelvorn.LastError]\nDescription=\nAccessLevel=1\n").toStdString());
    EXPECT_TRUE(RepairDoneHere());
    EXPECT_TRUE(recordedMessages().messages.empty());
}

TEST_F(StatusFileTest, FailedWriteRaisesUnableToWrite)
{
    // A file where the status folder should be makes every write under it fail.
    WriteBytes(status.StatusFolder + "blocker", "a file where a folder should be");
    status.StatusFile = status.StatusFolder + "blocker/quillory.kv";

    // MarkRepairDone returns the failure text in StatusWrite and shows nothing itself.
    const StatusWrite write = MarkRepairDone();
    EXPECT_FALSE(write.written);
    EXPECT_EQ(write.error, "Unable to write to " + status.StatusFile);
    EXPECT_TRUE(recordedMessages().messages.empty()) << "the caller decides how it is shown";

    // ReportError, by contrast, shows the same write failure as an Error message.
    ReportError("first failure");
    ASSERT_EQ(recordedMessages().messages.size(), 1u);
    const Message &shown = recordedMessages().messages.front();
    EXPECT_EQ(shown.kind, MessageKind::Error);
    EXPECT_EQ(shown.text, "Unable to write to " + status.StatusFile);
}

TEST_F(StatusFileTest, NoStatusFileWithoutAProgramPath)
{
    status.StatusFile.clear();
    status.StatusFolder.clear();
    // With no status path there is nothing to write, so the result is "not written" with an empty
    // error, and no message is shown.
    const StatusWrite write = WriteStatus(false, "x");
    EXPECT_FALSE(write.written);
    EXPECT_TRUE(write.error.isEmpty());
    EXPECT_FALSE(RepairDoneHere());
    EXPECT_TRUE(recordedMessages().messages.empty());
}

TEST(WarningBoxTest, ShowsAWarningWithItsTitle)
{
    // An empty title is shown as "Warning".
    WarningBox("", "Saving failed");
    WarningBox("File error!", "Could not write");
    const auto &shown = recordedMessages().messages;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(shown[0].title, "Warning");
    EXPECT_EQ(shown[0].text, "Saving failed");
    EXPECT_EQ(shown[1].title, "File error!");
}

} // namespace
