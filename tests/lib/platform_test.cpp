/*
 * Tests the platform helpers: the running program's path, the configuration folder,
 * case-insensitive name lookup, administrator detection and the single-instance lock.
 * ScopedEnvironment sets or removes an environment variable and restores its earlier state when it
 * goes out of scope, so settings do not carry over between tests. UniqueLockName gives each lock
 * test a name of its own, so runs of the tests do not take each other's locks.
 */
#include "lib/platform.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // A null value means the variable is removed for the object's lifetime.
    ScopedEnvironment(const char *name, const QByteArray *value) : name(name)
    {
        // Whether the variable was set is kept apart from its value, so a variable set to an empty
        // string is restored as set, not removed.
        wasSet = qEnvironmentVariableIsSet(name);
        saved = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (wasSet)
            qputenv(name, saved);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    QByteArray saved;
    bool wasSet = false;
};

QString UniqueLockName() { return "quillory test " + QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace

TEST(Platform, ModulePathIsTheRunningProgram)
{
    EXPECT_EQ(platform::modulePath(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

// XDG_CONFIG_HOME is used only when it is an absolute path. Otherwise the folder is HOME plus
// "/.config", and the result always ends in "/".
TEST(Platform, ConfigFolderFollowsXdgElseHome)
{
    const QByteArray home = "/home/ann";
    ScopedEnvironment homeSetting("HOME", &home);
    {
        const QByteArray config = "/srv/config";
        ScopedEnvironment setting("XDG_CONFIG_HOME", &config);
        EXPECT_EQ(platform::configFolder(), "/srv/config/");
    }
    {
        const QByteArray relative = "config";
        ScopedEnvironment setting("XDG_CONFIG_HOME", &relative);
        EXPECT_EQ(platform::configFolder(), "/home/ann/.config/");
    }
    {
        ScopedEnvironment setting("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(platform::configFolder(), "/home/ann/.config/");
    }
}

TEST(Platform, StoredNameIgnoresCaseButPrefersAnExactMatch)
{
    TempFolder temp;
    QDir().mkpath(temp.file("Journal"));
    // Returns the name as stored on disk, or an empty string when nothing matches or the folder
    // does not exist.
    EXPECT_EQ(platform::storedName(temp.path(), "journal"), "Journal");
    EXPECT_EQ(platform::storedName(temp.path(), "JOURNAL"), "Journal");
    EXPECT_EQ(platform::storedName(temp.path(), "setup"), "");
    EXPECT_EQ(platform::storedName(temp.file("missing"), "journal"), "");

    QDir().mkpath(temp.file("journal"));
    // An exact match wins once one exists. When only case-insensitive matches exist, "Journal" is
    // chosen because "J" sorts before "j".
    EXPECT_EQ(platform::storedName(temp.path(), "journal"), "journal");
    EXPECT_EQ(platform::storedName(temp.path(), "Journal"), "Journal");
    EXPECT_EQ(platform::storedName(temp.path(), "JOURNAL"), "Journal"); // the smaller name wins
}

TEST(Platform, ResolveCaseMapsExistingComponentsAndKeepsTheRest)
{
    TempFolder temp;
    WriteBytes(temp.file("Ann's folder/Setup/setup.JPW"), "x");
    // Each component that exists takes its stored case. From the first missing component on, as
    // here "journal", the rest is kept as given.
    EXPECT_EQ(platform::resolveCase(temp.file("ann's FOLDER/setup/SETUP.jpw")),
              temp.file("Ann's folder/Setup/setup.JPW"));
    EXPECT_EQ(platform::resolveCase(temp.file("ANN'S FOLDER/journal/Page 01.jnl")),
              temp.file("Ann's folder/journal/Page 01.jnl"));
    EXPECT_EQ(platform::resolveCase(temp.file("ann's folder/")), temp.file("Ann's folder/"));
    // "." and ".." are kept as they are, and the names after them are still matched against the
    // disk.
    EXPECT_EQ(platform::resolveCase(temp.file("ann's folder/./setup/../SETUP")),
              temp.file("Ann's folder/./Setup/../Setup"));
    EXPECT_EQ(platform::resolveCase(""), "");
}

TEST(Platform, ResolveCaseWorksOnRelativePaths)
{
    TempFolder temp;
    QDir().mkpath(temp.file("Quillory/Journal"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    // A relative path is resolved against the current folder and stays relative.
    EXPECT_EQ(platform::resolveCase("quillory/journal/new"), "Quillory/Journal/new");
    QDir::setCurrent(previous);
}

TEST(Platform, AnAdministratorIsRootOrInAnAdministratorsGroup)
{
    // Administrator status is only checked when running as root, while isNT is expected to be true
    // in every case.
    if (::getuid() == 0) {
        EXPECT_TRUE(platform::isAdmin());
    }
    EXPECT_TRUE(platform::isNT());
}

TEST(InstanceLock, OnlyOneHolderPerName)
{
    TempFolder runtime;
    const QByteArray folder = runtime.path().toUtf8();
    ScopedEnvironment setting("XDG_RUNTIME_DIR", &folder);
    const QString name = UniqueLockName();
    // A second request for a name already held fails, while a different name is a separate lock.
    EXPECT_TRUE(platform::acquireInstanceLock(name));
    EXPECT_FALSE(platform::acquireInstanceLock(name));
    EXPECT_TRUE(platform::acquireInstanceLock(name + " other"));
    // The name becomes a plain file name inside the runtime folder.
    for (const QString &file : QDir(runtime.path()).entryList(QDir::Files))
        EXPECT_FALSE(file.contains(' ')) << file.toStdString();
}

TEST(InstanceLock, WithoutRuntimeFolderUsesTmpAndNeverFollowsALink)
{
    ScopedEnvironment setting("XDG_RUNTIME_DIR", nullptr);
    const QString name = UniqueLockName();
    // The lock file sits in /tmp, named after the lock name with blanks as "_" and the user id.
    const QString lockPath = QStringLiteral("/tmp/%1-%2.lock").arg(QString(name).replace(' ', '_')).arg(::getuid());

    TempFolder temp;
    // The link points to a file that does not exist yet.
    ASSERT_TRUE(QFile::link(temp.file("target"), lockPath));
    EXPECT_TRUE(platform::acquireInstanceLock(name)) << "a lock that cannot be taken lets the program run";
    // The link's target was not created, so the link was not followed.
    EXPECT_FALSE(QFileInfo::exists(temp.file("target")));
    QFile::remove(lockPath);

    // Once the link is gone, a real lock file is created and holds the name against a second
    // request.
    EXPECT_TRUE(platform::acquireInstanceLock(name));
    EXPECT_TRUE(QFileInfo(lockPath).isFile());
    EXPECT_FALSE(platform::acquireInstanceLock(name));
    QFile::remove(lockPath);
}
