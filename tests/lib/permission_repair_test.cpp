/*
 * Tests the permission repair. RepairPathList lists, relative to the app folder, the user folders
 * with their setup and journal folders, then the password and page files, then the program file.
 * GrantAccessList opens each listed path to all accounts, collects the ones that failed and then
 * marks the repair done in the status file. RepairPermissions does both steps. The fixture builds
 * trees under appPaths().AppFolder. It creates files with owner-only permissions, so openToAll can
 * only be true after a grant.
 */
#include "lib/permission_repair.h"

#include "data/user_folders.h"
#include "lib/acl.h"
#include "lib/platform.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString AnnPage1 = "Page 01          March  4, 2024   Monday.jnl";
const QString AnnPage2 = "Page 02          March  5, 2024   Tuesday.jnl";

class RepairTest : public ::testing::Test {
protected:
    QString app = appPaths().AppFolder;

    void makeFolder(const QString &relative) { ASSERT_TRUE(QDir().mkpath(app + relative)); }
    void makeFile(const QString &relative)
    {
        WriteBytes(app + relative, "x");
        // Owner-only permissions mean WriteOther can only come from the repair.
        QFile::setPermissions(app + relative, QFile::ReadOwner | QFile::WriteOwner);
    }
    bool openToAll(const QString &relative) const
    {
        // Listed names may differ in case from the disk, for example "Journal" for a folder stored
        // as "journal", so the path is resolved first.
        return QFileInfo(platform::resolveCase(app + relative)).permissions() & QFile::WriteOther;
    }
    QByteArray statusText() const { return ReadBytes(statusValues().StatusFile); }
    QByteArray doneStatus() const
    {
        return "[Kelvorn.Data]\nFlag=1\nPath=" + statusValues().StatusFolder.toUtf8() + "\n";
    }

    // Ann and Bob both have setup and journal folders; Bob has no password
    // file yet and only Ann has written pages.
    void makeAnnAndBob()
    {
        makeFile("Ann's folder/setup/setup.jpw");
        makeFile("Ann's folder/journal/" + AnnPage2);
        makeFile("Ann's folder/journal/" + AnnPage1);
        makeFolder("Bob's folder/setup");
        makeFolder("Bob's folder/journal");
        makeFile("quillory");
    }
};

TEST_F(RepairTest, TwoUsersInTheirExactOrder)
{
    makeAnnAndBob();
    // None of these is a user folder.
    makeFolder(".Hidden's folder/setup");
    makeFolder("Carl's Folder/setup");
    makeFolder("Backups");
    makeFile("Dan's folder"); // a file, not a folder

    // All folders come before all files, and pages are sorted by name whatever order they were
    // created in. The second user has no password file, so nothing is listed for it.
    const QStringList expected = {
        "Ann's folder", "Ann's folder/setup", "Ann's folder/Journal",
        "Bob's folder", "Bob's folder/setup", "Bob's folder/Journal",
        "Ann's folder/setup/setup.jpw",
        "Ann's folder/journal/" + AnnPage1, "Ann's folder/journal/" + AnnPage2,
        "quillory",
    };
    EXPECT_EQ(RepairPathList().join(" | ").toStdString(), expected.join(" | ").toStdString());

    RepairPermissions();
    for (const QString &path : expected)
        EXPECT_TRUE(openToAll(path)) << path.toStdString();
    // A folder named "'s Folder" with a capital F is not a user folder.
    EXPECT_FALSE(openToAll("Carl's Folder"));
    EXPECT_EQ(statusText().toStdString(), doneStatus().toStdString());
    EXPECT_TRUE(RepairDoneHere());
    EXPECT_TRUE(recordedMessages().messages.empty());
}

TEST_F(RepairTest, ListingRulesForPagesAndFolders)
{
    // The journal folder is listed as "Journal" while its pages are listed under "journal". Only
    // files matching *.jnl* without regard to case count as pages, and hidden files and folders
    // are left out.
    makeFile("Ann's folder/Journal/" + AnnPage1);     // entries folder stored as "Journal"
    makeFile("Ann's folder/Journal/x.jnlold");        // matches *.jnl*
    makeFile("Ann's folder/Journal/Page 03.JNL");     // letter case ignored
    makeFile("Ann's folder/Journal/.Page 04.jnl");    // hidden
    makeFile("Ann's folder/Journal/notes.txt");
    makeFolder("Ann's folder/Journal/old.jnl");       // a folder, not a page
    makeFile("Ann's folder/setup");                   // no folder can be probed here
    // A user folder is listed even with neither setup nor journal inside it.
    makeFolder("Cy's folder");                        // no setup, no journal

    EXPECT_EQ(RepairPathList().join(" | ").toStdString(),
              QStringList({"Ann's folder", "Ann's folder/Journal", "Cy's folder",
                           "Ann's folder/journal/" + AnnPage1, "Ann's folder/journal/Page 03.JNL",
                           "Ann's folder/journal/x.jnlold", "quillory"})
                  .join(" | ")
                  .toStdString());
}

TEST_F(RepairTest, FailuresAreCollectedAndTheRepairStillMarkedDone)
{
    makeAnnAndBob();
    QFile::remove(app + "quillory");

    QStringList paths = RepairPathList();
    const QStringList expectedFailures = {"quillory"};
    // The same list serves as input and output, and afterwards holds only the failed path.
    EXPECT_FALSE(GrantAccessList(paths, &paths));
    EXPECT_EQ(paths, expectedFailures);
    EXPECT_EQ(statusText().toStdString(), doneStatus().toStdString());
}

TEST_F(RepairTest, EveryGrantFailingStillMarksTheRepairDone)
{
    makeAnnAndBob();
    // The grants go to StatusFolder, here a folder that holds none of the entries.
    TempFolder elsewhere;
    statusValues().StatusFolder = elsewhere.path();
    statusValues().StatusFile = elsewhere.file("quillory.kv");

    const QStringList paths = RepairPathList();
    QStringList failures = {"left over"};
    EXPECT_FALSE(GrantAccessList(paths, &failures));
    // The old contents of the failure list are replaced, not added to.
    EXPECT_EQ(failures, paths);
    EXPECT_EQ(statusText().toStdString(), doneStatus().toStdString());
}

TEST_F(RepairTest, WithoutUserFoldersOnlyTheProgramFile)
{
    makeFile("quillory");
    makeFolder("Backups");
    // A subfolder that is not a user folder is enough for the program file to be listed.
    EXPECT_EQ(RepairPathList(), QStringList{"quillory"});
    RepairPermissions();
    EXPECT_TRUE(openToAll("quillory"));
    EXPECT_EQ(statusText().toStdString(), doneStatus().toStdString());
}

TEST_F(RepairTest, WithoutAnySubFolderNothingHappens)
{
    makeFile("quillory");
    EXPECT_TRUE(RepairPathList().isEmpty());
    RepairPermissions();
    // With no subfolder at all the list is empty. Nothing is granted and no status file is
    // written.
    EXPECT_FALSE(openToAll("quillory"));
    EXPECT_FALSE(QFileInfo::exists(statusValues().StatusFile)) << "tried again at the next start";

    QStringList failures = {"kept"};
    // An empty list returns false and leaves the failure list as it was.
    EXPECT_FALSE(GrantAccessList({}, &failures));
    EXPECT_EQ(failures, QStringList{"kept"});
}

TEST_F(RepairTest, UnwritableStatusFileShowsItsError)
{
    makeAnnAndBob();
    WriteBytes(app + "blocker", "a file where a folder should be");
    statusValues().StatusFile = app + "blocker/quillory.kv";

    QStringList failures = {"untouched"};
    // When the status file cannot be written, the failure list is left as it was and the error is
    // shown instead.
    EXPECT_FALSE(GrantAccessList(RepairPathList(), &failures));
    EXPECT_EQ(failures, QStringList{"untouched"});
    ASSERT_EQ(recordedMessages().messages.size(), 1u);
    EXPECT_EQ(recordedMessages().messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recordedMessages().texts()[0].toStdString(),
              ("Unable to write to " + app + "blocker/quillory.kv").toStdString());
}

TEST_F(RepairTest, EmptyAppFolderListsTheCurrentFolder)
{
    makeAnnAndBob();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(app));
    appPaths().AppFolder.clear();
    const QStringList paths = RepairPathList();
    QDir::setCurrent(previous);
    // In the order shown above, index 7 is the first page: three entries for each of the two
    // users, then the password file at index 6.
    ASSERT_EQ(paths.size(), 10);
    EXPECT_EQ(paths.first().toStdString(), "Ann's folder");
    EXPECT_EQ(paths[7].toStdString(), ("Ann's folder/journal/" + AnnPage1).toStdString());
}

} // namespace
