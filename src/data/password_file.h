#pragma once
// The password file setup/setup.jpw: eight enciphered lines, each ended by
// CR LF; the password is the third line but is enciphered first on the stream.
// A password of n characters gives a file of n + 310 bytes.

#include "data/text_cipher.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct StoredPasswordRead {
    std::optional<QByteArray> password; // the deciphered third line
    QString error;                      // why it could not be read
};
// Reads and deciphers the password line from a fresh keystream (EncodeMode := false).
// On failure the cipher is left as it was.
StoredPasswordRead ReadStoredPassword(TextCipher &cipher, const QString &userFolder);

// Exact byte comparison: case counts, nothing trimmed.
bool PasswordMatches(const QByteArray &storedPassword, const QByteArray &typed);

// Enciphers a new password from a fresh keystream (EncodeMode := true) and
// leaves the stream running for WritePasswordFile.
QByteArray EncodePassword(TextCipher &cipher, const QByteArray &password);

enum class PasswordWriteResult { Written, FolderFailed, FailedFilePresent, FailedNoFile };
// Makes sure the journal and setup folders exist, then writes the file
// atomically (a failed write leaves any previous file whole). Must follow
// EncodePassword directly.
PasswordWriteResult WritePasswordFile(TextCipher &cipher, const QString &userFolder,
                                      const QByteArray &encodedPassword);

// Cuts bytes into lines: CR, LF, CR LF end a line; a zero byte ends the text.
QList<QByteArray> SplitFileLines(const QByteArray &bytes);
