#pragma once
// Entry files "Page NN" + ten blanks + date + ".jnl" in the entries folder,
// and the sorted page index the journal window pages through.

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// "mmmm  d, yyyy   dddd" with the locale's month and weekday names.
QString FormatTodayText(const QDate &date, const QLocale &locale = QLocale());

QString PageNumberText(int n); // "01".."09", then plain digits
QString PageName(int n, const QString &todayText);

struct PageLabels {
    QString page; // "Page 05 " (ends with one blank)
    QString date; // the date text
};
PageLabels SplitPageName(const QString &name);

struct EntryWrite {
    bool ok = false;
    QString error;
};
// Writes the enciphered bytes to entriesFolder/pageName.jnl atomically, then
// opens the file to all accounts. A failed write leaves the old file whole.
EntryWrite WriteEntryFile(const QString &entriesFolder, const QString &pageName,
                          const QByteArray &encipheredText);

struct EntryRead {
    bool ok = false;
    QByteArray text; // line breaks normalised to CR LF; ends at a zero byte
    QString error;
};
EntryRead ReadEntryFile(const QString &entriesFolder, const QString &pageName);

// What ShowPage decided for the current position.
struct PagePosition {
    int page = 0;         // the corrected CurrentPage
    bool earlier = false; // Page back enabled
    bool later = false;   // Page up enabled
    QString name;         // the page name at that position
};

// The page index: names of the "*.jnl*" entries of the entries folder less
// their last four characters, in locale order with case ignored.
class PageIndex {
public:
    // Lists the folder and counts the entries that sort before "z".
    // Also fixes this run's page number: EntryCount + 1, moved on past any
    // page file of today's date that already exists, so no earlier entry is replaced.
    void Build(const QString &entriesFolder, const QString &todayText);

    const QStringList &Names() const { return names; }
    int EntryCount = 0;
    int CurrentPage = 0;
    int PageStep = 1;

    // The page name of this run's entry.
    QString NewPageName() const;

    // ShowPage steps 1 to 3: corrects CurrentPage and names the page to show.
    // Only meaningful when EntryCount >= 1.
    PagePosition CorrectCurrentPage();

private:
    QStringList names;
    int newPageNumber = 1;
    QString todayText;
};

// Sorts page names the way the index holds them (exposed for the benchmark and tests).
void SortPageNames(QStringList &names);
