/*
 * Implements the shared test helpers: a message sink that stores each message and can run a hook
 * while it is "shown", process-wide recorders held in function-local statics, and setup that
 * points the program's global folders and status values into a given root. The test main calls
 * ResetProgramState and clears the recorders before each test, so one test's state does not reach
 * the next.
 */
#include "test_support.h"

#include "data/text_cipher.h"
#include "data/user_folders.h"
#include "forms/app_state.h"
#include "lib/acl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

void RecordingSink::show(const Message &message)
{
    messages.push_back(message);
    // The hook runs after the message is stored, so it already sees it in messages.
    if (onShow)
        onShow(message);
}

QStringList RecordingSink::texts() const
{
    QStringList result;
    for (const Message &m : messages)
        result << m.text;
    return result;
}

RecordingSink &recordedMessages()
{
    // One sink for the whole process, created on first use.
    static RecordingSink sink;
    return sink;
}

QStringList &openedAddresses()
{
    static QStringList addresses;
    return addresses;
}

TempFolder::TempFolder() { EXPECT_TRUE(dir.isValid()); }

QString TempFolder::path() const { return dir.path() + "/"; }

void ResetProgramState(const QString &root)
{
    QDir().mkpath(root + "app");
    QDir().mkpath(root + "config");
    AppPaths &paths = appPaths();
    paths.ExeFileName = "quillory";
    paths.AppFolder = root + "app/";
    paths.WindowsFolder = root + "config/";

    StatusValues &status = statusValues();
    status.IsNT = true;
    status.IsAdmin = false;
    status.StatusFile = root + "app/quillory.kv";
    status.StatusFolder = root + "app/";

    // Sign-in state and cipher return to defaults so nothing from an earlier test carries over.
    signIn() = SignInState{};
    theCipher() = TextCipher(DefaultCipherSeed);
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed ASSERT returns only from this helper; the calling test goes on but is marked
    // failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty instead of failing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
