// The start-up of the real program, run as a process: one copy at a time.

#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The program built beside the tests.
QString BuiltProgram() { return QCoreApplication::applicationDirPath() + "/../src/quillory"; }

// Every file and folder below `folder`, relative to it.
QStringList Contents(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// A copy of the program in a folder of its own, with its own configuration folder.
struct Installation {
    TempFolder root;
    QString program() const { return root.file("app/quillory"); }
    QString configFolder() const { return root.file("config"); }

    void install()
    {
        ASSERT_TRUE(QDir().mkpath(root.file("app")));
        ASSERT_TRUE(QDir().mkpath(configFolder()));
        ASSERT_TRUE(QFile::copy(BuiltProgram(), program())) << "build the quillory target first";
    }

    void start(QProcess &process, const QString &runtimeFolder) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
        environment.insert("XDG_CONFIG_HOME", configFolder());
        environment.remove("QUILLORY_CIPHER_SEED");
        process.setProcessEnvironment(environment);
        process.start(program(), {});
    }
};

TEST(StartUp, ASecondCopyEndsAtOnceSilently)
{
    TempFolder runtime; // shared by both copies, as by one user's programs
    Installation first, second;
    first.install();
    second.install();

    QProcess running;
    first.start(running, runtime.path());
    ASSERT_TRUE(running.waitForStarted());
    // The first copy has its windows once it has registered in the suite file.
    QElapsedTimer waited;
    waited.start();
    while (Contents(first.configFolder()).isEmpty() && waited.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_FALSE(Contents(first.configFolder()).isEmpty()) << "the first copy did not come up";
    ASSERT_EQ(running.state(), QProcess::Running);

    QProcess secondCopy;
    second.start(secondCopy, runtime.path());
    ASSERT_TRUE(secondCopy.waitForFinished(10000));
    EXPECT_EQ(secondCopy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(secondCopy.exitCode(), 0);
    EXPECT_EQ(secondCopy.readAllStandardOutput(), "");
    // Nothing written: no status file, no user folder, no suite registration.
    EXPECT_EQ(Contents(second.root.file("app")), QStringList({"quillory"}));
    EXPECT_EQ(Contents(second.configFolder()), QStringList());

    EXPECT_EQ(running.state(), QProcess::Running); // left alone
    running.kill();
    running.waitForFinished();

    // The guard goes with the process, however it ended.
    QProcess next;
    second.start(next, runtime.path());
    ASSERT_TRUE(next.waitForStarted());
    waited.restart();
    while (Contents(second.configFolder()).isEmpty() && waited.elapsed() < 20000)
        QThread::msleep(50);
    EXPECT_FALSE(Contents(second.configFolder()).isEmpty());
    EXPECT_EQ(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished();
}

} // namespace
