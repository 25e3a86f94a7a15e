#pragma once
// Shared by every test: a message sink that records instead of showing boxes,
// a recorder for addresses opened with the shell, and temporary folders.

#include "lib/messages.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

class RecordingSink : public MessageSink {
public:
    void show(const Message &message) override;
    QStringList texts() const;
    void clear() { messages.clear(); }

    std::vector<Message> messages;
    // Runs while the "box" is up, as a user would act before dismissing it.
    std::function<void(const Message &)> onShow;
};
// Installed by the test main before every test.
RecordingSink &recordedMessages();

// Addresses passed to OpenWithShell (no browser is started).
QStringList &openedAddresses();

// A fresh temporary folder, removed when the object goes; path() ends with "/".
class TempFolder {
public:
    TempFolder();
    QString path() const;
    QString file(const QString &relative) const { return path() + relative; }

private:
    QTemporaryDir dir;
};

// Points the program's folder, configuration folder and status file into a
// fresh temporary folder, and resets the program-wide sign-in values.
// Every test gets this through the test main; call it again for a new layout.
void ResetProgramState(const QString &root);

// Writes bytes to a file, creating its folder. Fails the test on error.
void WriteBytes(const QString &path, const QByteArray &bytes);
QByteArray ReadBytes(const QString &path);
