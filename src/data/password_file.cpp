/*
 * Builds, reads and checks the password file. EncodePassword enciphers the password from a fresh
 * keystream, and WritePasswordFile must follow it directly: both header lines and all five fillers
 * continue that same stream, yet the password is stored as the third line. ReadStoredPassword
 * therefore resets the stream and deciphers only the third line, which it finds through
 * SplitFileLines. Every write goes through WriteFileAtomically, and each folder and the file
 * itself are opened to all accounts afterwards.
 */
#include "data/password_file.h"

#include "data/atomic_file.h"
#include "data/user_folders.h"
#include "lib/platform.h"

#include <QFile>

#include <cstring>

namespace {

constexpr char HeaderWarning[] = "DO NOT DELETE THIS FILE!!!!  ";
constexpr char HeaderConsequence[] = "WARNING!!! Doing so will cause Kelvorn program errors!!!!";
// Five filler lines, only there to make the password line less obvious.
constexpr char Filler1[] = "qvmtrelsodkwhapxnugzbfcyijqterwlmnvxoa";
constexpr char Filler2[] = "4817";
constexpr char Filler3[] = "hwzkeqpdnvrmtla";
constexpr char Filler4[] = "k3m 85qz x41r 9w2jpd";
constexpr char Filler5[] =
    "n2v8 qpdl 4kxz mwe3 rtb0 ygs jf6h cuo1 zaq5 lvn9 xde2 kwr7 p"
    "\n"
    "s3gm yte8 hoz4 bqk1 ndj6 wfu0 cri5 vpl9 ame2 xtk7 sbq3 lzo8 gwn0 fuy5e";

// These lengths add up to 294; with CR LF after each of the eight written lines that makes 310
// bytes plus the password's length.
static_assert(std::strlen(HeaderWarning) == 29);
static_assert(std::strlen(HeaderConsequence) == 57);
static_assert(std::strlen(Filler1) == 38);
static_assert(std::strlen(Filler2) == 4);
static_assert(std::strlen(Filler3) == 15);
static_assert(std::strlen(Filler4) == 20);
static_assert(std::strlen(Filler5) == 131);

// The journal and setup folders must exist before the file is written.
bool EnsureFolder(const QString &folder)
{
    return DirectoryWritable(folder) || CreateFolder(folder);
}

} // namespace

QList<QByteArray> SplitFileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    // Text stops at the first zero byte. For "a\r\n\rb", the CR LF pair ends "a", the lone CR ends
    // an empty line, and "b" is the last line.
    const qsizetype zero = bytes.indexOf('\0');
    const qsizetype end = zero < 0 ? bytes.size() : zero;
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (c == '\r' && i + 1 < end && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A final line break adds no empty line after it, and an empty text gives no lines at all.
    if (start < end)
        lines << bytes.mid(start, end - start);
    return lines;
}

StoredPasswordRead ReadStoredPassword(TextCipher &cipher, const QString &userFolder)
{
    const QString path = platform::resolveCase(PasswordFilePath(userFolder));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString())};

    const QList<QByteArray> lines = SplitFileLines(bytes);
    // The password is the line at index 2, so at least three lines are needed.
    if (lines.size() < 3)
        return {std::nullopt,
                QStringLiteral("The password file \"%1\" is damaged: it has fewer than three lines.").arg(path)};

    // The password was enciphered first on a fresh stream, so deciphering the third line straight
    // after a reset matches it; afterwards the cipher is left in decode mode, moved on by the
    // password's length.
    cipher.ResetCipher();
    cipher.EncodeMode = false;
    return {cipher.TransformString(lines.at(2)), {}};
}

bool PasswordMatches(const QByteArray &storedPassword, const QByteArray &typed)
{
    // No case folding or trimming is done, and two empty passwords match.
    return storedPassword == typed;
}

QByteArray EncodePassword(TextCipher &cipher, const QByteArray &password)
{
    cipher.ResetCipher();
    cipher.EncodeMode = true;
    return cipher.TransformString(password);
}

PasswordWriteResult WritePasswordFile(TextCipher &cipher, const QString &userFolder,
                                      const QByteArray &encodedPassword)
{
    const QString journal = EntriesFolder(userFolder);
    const QString setup = SetupFolder(userFolder);
    if (!EnsureFolder(journal) || !EnsureFolder(setup))
        return PasswordWriteResult::FolderFailed;
    GrantEveryoneAccess(journal);
    GrantEveryoneAccess(setup);

    // The stream runs on from the password: headers first, then the fillers.
    const QByteArray header0 = cipher.TransformString(HeaderWarning);
    const QByteArray header1 = cipher.TransformString(HeaderConsequence);
    // The password already enciphered goes between the headers and the fillers, though the headers
    // were enciphered after it.
    QByteArray content = header0 + "\r\n" + header1 + "\r\n" + encodedPassword + "\r\n";
    for (const char *filler : {Filler1, Filler2, Filler3, Filler4, Filler5})
        content += cipher.TransformString(filler) + "\r\n";

    const QString path = platform::resolveCase(PasswordFilePath(userFolder));
    // When the write fails, the result also tells whether some file is still at the path.
    if (!WriteFileAtomically(path, content).ok)
        return FileExists(path) ? PasswordWriteResult::FailedFilePresent
                                : PasswordWriteResult::FailedNoFile;
    // Access is granted after the rename, because the rename put a new file in place of any old
    // one.
    GrantEveryoneAccess(path);
    return PasswordWriteResult::Written;
}
