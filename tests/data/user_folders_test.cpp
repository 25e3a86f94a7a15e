/*
 * Checks the folder helpers: resolving paths to the names stored on disk, the writable-folder
 * probe, opening permissions to every account, and finding and creating folders in any letter
 * case. It also checks one-level folder creation and removal, the user name rules and the user
 * folder layout. Each test builds a real tree in a TempFolder and inspects it with EntriesOf and
 * ModeOf.
 */
#include "data/user_folders.h"

#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QStringList EntriesOf(const QString &folder)
{
    // Hidden and system entries are included, so a leftover probe file would show.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

mode_t ModeOf(const QString &path)
{
    // Only the permission bits are kept. info starts zeroed, so if stat leaves it untouched the
    // mode reads 0.
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

// A real tree: <tmp>/Program Files/Quillory/Quillory.bin
class ExpandLongPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = temp.path();
        WriteBytes(root + "Program Files/Quillory/Quillory.bin", "x");
    }
    TempFolder temp;
    QString root;
};

TEST_F(ExpandLongPathTest, GivesStoredNamesAndEndsFoldersWithTheSeparator)
{
    const QString folder = root + "Program Files/Quillory/";
    // Each component is matched ignoring case and replaced by its stored spelling. A folder result
    // ends with "/", a file result does not.
    EXPECT_EQ(ExpandLongPath("/"), "/");
    EXPECT_EQ(ExpandLongPath(root + "Program Files/Quillory"), folder);
    EXPECT_EQ(ExpandLongPath(root + "program files/QUILLORY/"), folder);
    EXPECT_EQ(ExpandLongPath(root + "PROGRAM FILES/quillory/quillory.BIN"), folder + "Quillory.bin");
}

TEST_F(ExpandLongPathTest, IsEmptyForRelativeOrMissingOrMisplacedComponents)
{
    // Each case must give the empty string: no single leading "/", a missing component, a file
    // used as a folder, or an empty component between two separators.
    const QString cases[] = {
        "",
        "Program Files/Quillory",                      // relative
        "C:",                                          // no root
        root + "Program Files/Missing/Quillory.bin",   // a component does not exist
        root + "Program Files/Quillory/Quillory.bin/", // a file where a folder is needed
        root + "Program Files/Quillory/Quillory.bin/more",
        root + "Program Files//Quillory",              // an empty component
        "//server/share",
    };
    for (const QString &path : cases)
        EXPECT_EQ(ExpandLongPath(path), "") << path.toStdString();
}

TEST_F(ExpandLongPathTest, AppPathsComeFromTheProgramFileAndTheConfigurationFolder)
{
    QDir().mkpath(root + "Config");
    // The program path gives its stored file name and folder, and the second folder gets its
    // stored spelling and a trailing "/".
    const AppPaths paths = ComputeAppPaths(root + "program files/quillory/QUILLORY.BIN", root + "config");
    EXPECT_EQ(paths.ExeFileName, "Quillory.bin");
    EXPECT_EQ(paths.AppFolder, root + "Program Files/Quillory/");
    EXPECT_EQ(paths.WindowsFolder, root + "Config/");

    // A relative program path together with a missing folder leaves all three fields empty.
    const AppPaths relative = ComputeAppPaths("quillory/quillory.bin", root + "missing");
    EXPECT_EQ(relative.ExeFileName, "");
    EXPECT_EQ(relative.AppFolder, "");
    EXPECT_EQ(relative.WindowsFolder, "");
}

TEST(DirectoryWritable, TrueForAWritableFolderAndLeavesNoProbe)
{
    TempFolder temp;
    // A stale file under the probe name must be gone afterwards, and a path ending in "." works
    // too.
    WriteBytes(temp.file("MYLIB000.TMP"), "left over from an earlier run");
    EXPECT_TRUE(DirectoryWritable(temp.path()));
    EXPECT_TRUE(DirectoryWritable(temp.path() + "."));
    EXPECT_TRUE(EntriesOf(temp.path()).isEmpty());
}

TEST(DirectoryWritable, ALinkUnderTheProbeNameIsReplacedNotFollowed)
{
    TempFolder temp;
    QDir().mkpath(temp.file("journal"));
    WriteBytes(temp.file("precious"), "keep me");
    // A symbolic link at the probe name is replaced, not written through: the target keeps its
    // content and the folder ends empty.
    ASSERT_TRUE(QFile::link(temp.file("precious"), temp.file("journal/MYLIB000.TMP")));
    EXPECT_TRUE(DirectoryWritable(temp.file("journal")));
    EXPECT_EQ(ReadBytes(temp.file("precious")), "keep me");
    EXPECT_TRUE(EntriesOf(temp.file("journal")).isEmpty());
}

TEST(DirectoryWritable, FalseForAMissingFolderOrAFileAndCreatesNothing)
{
    TempFolder temp;
    WriteBytes(temp.file("a file"), "x");
    // A missing folder, one below a missing folder, and a regular file all give false, and nothing
    // new appears.
    EXPECT_FALSE(DirectoryWritable(temp.path() + "missing"));
    EXPECT_FALSE(DirectoryWritable(temp.path() + "missing/deeper"));
    EXPECT_FALSE(DirectoryWritable(temp.path() + "a file"));
    EXPECT_EQ(EntriesOf(temp.path()), QStringList{"a file"});
}

TEST(GrantEveryoneAccess, OpensFilesAndFoldersToEveryAccount)
{
    TempFolder temp;
    QDir().mkpath(temp.file("Folder"));
    WriteBytes(temp.file("Folder/File.txt"), "x");
    chmod(QFile::encodeName(temp.file("Folder")).constData(), 0700);
    chmod(QFile::encodeName(temp.file("Folder/File.txt")).constData(), 0600);

    // Paths given in other letter cases reach the stored entries. Folders end at 0777 and files at
    // 0666, whatever they had before.
    EXPECT_TRUE(GrantEveryoneAccess(temp.file("folder")));
    EXPECT_TRUE(GrantEveryoneAccess(temp.file("FOLDER/file.txt")));
    EXPECT_EQ(ModeOf(temp.file("Folder")), mode_t(0777));
    EXPECT_EQ(ModeOf(temp.file("Folder/File.txt")), mode_t(0666));

    // An empty or missing path gives false.
    EXPECT_FALSE(GrantEveryoneAccess(""));
    EXPECT_FALSE(GrantEveryoneAccess(temp.file("missing")));
}

TEST(GrantEveryoneAccess, RefusesASymbolicLinkAndLeavesItsTargetAlone)
{
    TempFolder temp;
    WriteBytes(temp.file("private"), "x");
    chmod(QFile::encodeName(temp.file("private")).constData(), 0600);
    ASSERT_TRUE(QFile::link(temp.file("private"), temp.file("setup.jpw")));
    // The link is refused, and its target keeps its 0600 mode.
    EXPECT_FALSE(GrantEveryoneAccess(temp.file("setup.jpw")));
    EXPECT_EQ(ModeOf(temp.file("private")), mode_t(0600));
}

// "Journal" on disk is the entries folder "journal"; "ann" reaches "Ann's folder".
TEST(LetterCase, LookupsAndCreationsFindTheStoredFolder)
{
    TempFolder temp;
    const QString stored = temp.path() + "Ann's folder/";
    QDir().mkpath(stored + "Journal");
    WriteBytes(stored + "Setup/SETUP.JPW", "x");

    // UserFolderFor keeps the spelling it is given, yet the calls below still find the stored "'s
    // folder" and its contents.
    const QString userFolder = UserFolderFor(temp.path(), "ann");
    EXPECT_EQ(userFolder, temp.path() + "ann's folder/");
    EXPECT_TRUE(DirectoryWritable(userFolder));
    EXPECT_TRUE(DirectoryWritable(EntriesFolder(userFolder)));
    EXPECT_TRUE(FileExists(PasswordFilePath(userFolder)));
    EXPECT_FALSE(FileExists(EntriesFolder(userFolder))); // a folder is not a file

    // Creating folders that already exist under another letter case succeeds without making second
    // copies, as the listings show.
    EXPECT_TRUE(CreateFolder(EntriesFolder(userFolder)));
    EXPECT_TRUE(CreateFolder(UserFolderFor(temp.path(), "ANN")));
    EXPECT_EQ(EntriesOf(temp.path()), QStringList{"Ann's folder"});
    EXPECT_EQ(EntriesOf(stored), (QStringList{"Journal", "Setup"}));
}

TEST(Folders, CreateOneLevelAndRemoveOnlyWhenEmpty)
{
    TempFolder temp;
    // Only one level is created, so a missing parent makes it fail.
    EXPECT_FALSE(CreateFolder(temp.file("missing/setup")));
    ASSERT_TRUE(CreateFolder(temp.file("setup")));
    EXPECT_TRUE(QFileInfo(temp.file("setup")).isDir());

    WriteBytes(temp.file("setup/setup.jpw"), "x");
    // The folder is found in any letter case but kept while it holds a file.
    EXPECT_FALSE(RemoveEmptyFolder(temp.file("SETUP")));
    EXPECT_TRUE(QFileInfo(temp.file("setup/setup.jpw")).isFile());
    QFile::remove(temp.file("setup/setup.jpw"));
    EXPECT_TRUE(RemoveEmptyFolder(temp.file("SETUP")));
    EXPECT_FALSE(QFileInfo::exists(temp.file("setup")));
}

TEST(UserNameValid, RefusesEmptyBlankAndTheTenCharacters)
{
    EXPECT_TRUE(UserNameValid("Ann"));
    EXPECT_TRUE(UserNameValid(" Ann"));
    EXPECT_TRUE(UserNameValid(QStringLiteral("\u00c9lodie O'Neil")));
    EXPECT_FALSE(UserNameValid(""));
    EXPECT_FALSE(UserNameValid(" "));
    EXPECT_FALSE(UserNameValid(QString(20, u' ')));
    // The ten refused characters are backslash, slash, colon, star, question mark, double quote,
    // both angle brackets, bar and dot. Blanks and apostrophes are allowed, but a name made only
    // of blanks is not.
    for (QChar c : QStringLiteral("\\/:*?\"<>|.")) {
        EXPECT_TRUE(IsRefusedNameChar(c)) << c.toLatin1();
        EXPECT_FALSE(UserNameValid(QStringLiteral("an") + c + QStringLiteral("n"))) << c.toLatin1();
    }
    EXPECT_FALSE(IsRefusedNameChar(u' '));
    EXPECT_FALSE(IsRefusedNameChar(u'\''));
}

TEST(UserNameValid, ALeadingBlankNamesAnotherUser)
{
    TempFolder temp;
    // Blanks are kept in the folder name, so " ann" and "ann" lead to different folders.
    ASSERT_TRUE(CreateFolder(UserFolderFor(temp.path(), " ann")));
    EXPECT_FALSE(DirectoryWritable(UserFolderFor(temp.path(), "ann")));
}

TEST(UserPaths, FollowTheFolderLayout)
{
    // A user folder is the base plus the name plus "'s folder/". The setup and journal paths have
    // no trailing separator.
    const QString user = UserFolderFor("/opt/quillory/", "Ann");
    EXPECT_EQ(user, "/opt/quillory/Ann's folder/");
    EXPECT_EQ(SetupFolder(user), "/opt/quillory/Ann's folder/setup");
    EXPECT_EQ(PasswordFilePath(user), "/opt/quillory/Ann's folder/setup/setup.jpw");
    EXPECT_EQ(EntriesFolder(user), "/opt/quillory/Ann's folder/journal");
}
