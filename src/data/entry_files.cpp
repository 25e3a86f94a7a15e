#include "data/entry_files.h"

#include "data/atomic_file.h"
#include "data/text_functions.h"
#include "data/user_folders.h"
#include "lib/platform.h"

#include <QCollator>
#include <QFile>
#include <QSet>

#include <dirent.h>

#include <algorithm>
#include <vector>

namespace {

const QString TenBlanks(10, u' ');
const QString EntryExtension = QStringLiteral(".jnl");

QString EntryPath(const QString &entriesFolder, const QString &pageName)
{
    return platform::resolveCase(AddBackslash(entriesFolder) + pageName + EntryExtension);
}

// The user's locale order with case ignored, blanks and punctuation counted.
// Under the "C" locale Qt would compare code points, which puts "Zoo" before
// "apple"; the index needs a real collation, so English stands in for it.
QCollator PageCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

// The names of every entry of the folder whose name contains ".jnl", whatever
// its kind or letter case.
QStringList ListEntryNames(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(platform::resolveCase(folder)).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.contains(EntryExtension, Qt::CaseInsensitive))
            names << name;
    }
    ::closedir(dir);
    return names;
}

QByteArray NormaliseLineBreaks(const QByteArray &bytes)
{
    QByteArray result(bytes.size() * 2, Qt::Uninitialized); // every byte a lone break at worst
    char *out = result.data();
    const char *in = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = in[i];
        if (c != '\r' && c != '\n') {
            *out++ = c;
            continue;
        }
        *out++ = '\r';
        *out++ = '\n';
        if (c == '\r' && i + 1 < size && in[i + 1] == '\n')
            ++i;
    }
    result.truncate(out - result.constData());
    return result;
}

} // namespace

QString FormatTodayText(const QDate &date, const QLocale &locale)
{
    return locale.standaloneMonthName(date.month(), QLocale::LongFormat) + QStringLiteral("  ")
           + QString::number(date.day()) + QStringLiteral(", ")
           + QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0')) + QStringLiteral("   ")
           + locale.standaloneDayName(date.dayOfWeek(), QLocale::LongFormat);
}

QString PageNumberText(int n)
{
    return n < 10 ? QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')) : QString::number(n);
}

QString PageName(int n, const QString &todayText)
{
    return QStringLiteral("Page ") + PageNumberText(n) + TenBlanks + todayText;
}

PageLabels SplitPageName(const QString &name)
{
    const int p = PosNoCase(TenBlanks, name);
    const QString rest = RightText(name, int(name.size()) - p);
    return {LeftText(name, p), RightText(rest, int(rest.size()) - 9)};
}

EntryWrite WriteEntryFile(const QString &entriesFolder, const QString &pageName,
                          const QByteArray &encipheredText)
{
    const QString path = EntryPath(entriesFolder, pageName);
    const FileWrite written = WriteFileAtomically(path, encipheredText);
    if (!written.ok)
        return {false, written.error};
    GrantEveryoneAccess(path);
    return {true, {}};
}

EntryRead ReadEntryFile(const QString &entriesFolder, const QString &pageName)
{
    const QString path = EntryPath(entriesFolder, pageName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString())};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, {}, QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString())};

    // A zero byte ends the text, as it would in the editor.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return {true, NormaliseLineBreaks(bytes), {}};
}

void SortPageNames(QStringList &names)
{
    const QCollator collator = PageCollator();
    struct Keyed {
        QCollatorSortKey key;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString &name : names)
        keyed.push_back({collator.sortKey(name), name});
    // Names equal under the collation (z and Z) keep a fixed order.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = keyed[size_t(i)].name;
}

void PageIndex::Build(const QString &entriesFolder, const QString &todayText)
{
    CurrentPage = 0;
    PageStep = 1;
    this->todayText = todayText;

    const QStringList fileNames = ListEntryNames(entriesFolder);
    names.clear();
    names.reserve(fileNames.size());
    for (const QString &fileName : fileNames)
        names << fileName.chopped(4);
    SortPageNames(names);

    // Everything that sorts before the one-letter text "z" counts as an entry.
    const QCollator collator = PageCollator();
    const auto firstNotCounted = std::partition_point(
        names.cbegin(), names.cend(),
        [&collator](const QString &name) { return collator.compare(name, QStringLiteral("z")) < 0; });
    EntryCount = int(firstNotCounted - names.cbegin());

    // A page number can repeat one in use when a file was removed by other
    // means; an earlier entry of the same date is never replaced.
    QSet<QString> existing;
    for (const QString &fileName : fileNames)
        existing.insert(fileName.toCaseFolded());
    newPageNumber = EntryCount + 1;
    while (existing.contains((PageName(newPageNumber, todayText) + EntryExtension).toCaseFolded()))
        ++newPageNumber;
}

QString PageIndex::NewPageName() const { return PageName(newPageNumber, todayText); }

PagePosition PageIndex::CorrectCurrentPage()
{
    PagePosition position;
    // The earlier-page answer is decided before CurrentPage may be lowered.
    if (CurrentPage > 0)
        position.earlier = true;
    else
        CurrentPage = 0;
    if (CurrentPage < EntryCount - 1)
        position.later = true;
    else
        CurrentPage = EntryCount - 1;
    position.page = CurrentPage;
    position.name = names.value(CurrentPage);
    return position;
}
