/*
 * Checks the journal entry files: page names built from a page number and a date text, how those
 * names sort, the index built from a folder's ".jnl" entries, and reading and writing single entry
 * files. EntriesFolderTest gives each test a fresh temporary folder with a "journal" folder inside
 * it. AddFile and AddPages fill that folder before index.Build scans it, so a test adds its files
 * first and must rebuild after adding more. The later tests check that a write that fails leaves
 * the earlier file's bytes and the folder listing as they were. The write can fail by returning an
 * error or by the process being killed by the size-limit signal.
 */
#include "data/entry_files.h"
#include "data/text_cipher.h"
#include "data/user_folders.h"

#include "file_size_limit.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ten blanks, the gap PageName puts between the page label and the date, as NumberTextAndPageName
// expects.
const QString Blanks10(10, u' ');
// The date text FormatTodayText gives for 8 August 2009 in US English; most pages below carry it.
const QString August8 = QStringLiteral("August  8, 2009   Saturday");

// An entries folder in a fresh temporary folder.
class EntriesFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name is joined straight onto temp.path(), with no separator added here;
        // mkpath makes the folder so each test starts with it present but empty.
        folder = temp.path() + "journal";
        QDir().mkpath(folder);
    }

    // Writes through WriteBytes, not WriteEntryFile. The one-byte default matters only to tests
    // that read the file back.
    void AddFile(const QString &name, const QByteArray &bytes = "x") { WriteBytes(folder + "/" + name, bytes); }
    // Adds one file per number from first to last, inclusive. For example, AddPages(1, 3) gives
    // pages 01, 02 and 03, each named PageName plus ".jnl".
    void AddPages(int first, int last, const QString &date = August8)
    {
        for (int n = first; n <= last; ++n)
            AddFile(PageName(n, date) + ".jnl");
    }
    // Hidden entries are included, so a temporary file left behind by a write would show up in the
    // checks.
    QStringList filesInFolder() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TempFolder temp;
    QString folder;
    // A fresh PageIndex for each test; tests set CurrentPage on it directly before calling
    // CorrectCurrentPage.
    PageIndex index;
};

} // namespace

// The test expects two blanks after the month and three before the weekday, with month and weekday
// names taken from the locale passed in.
TEST(PageNames, TodayTextUsesTheLocaleNames)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FormatTodayText(QDate(2009, 8, 8), english), August8);
    EXPECT_EQ(FormatTodayText(QDate(2009, 12, 24), english), "December  24, 2009   Thursday");
    EXPECT_EQ(FormatTodayText(QDate(2009, 12, 24), QLocale(QLocale::German, QLocale::Germany)),
              "Dezember  24, 2009   Donnerstag");
}

// Numbers below 10 get one leading zero; wider numbers are left as they are, so page 100 has three
// digits.
TEST(PageNames, NumberTextAndPageName)
{
    EXPECT_EQ(PageNumberText(1), "01");
    EXPECT_EQ(PageNumberText(9), "09");
    EXPECT_EQ(PageNumberText(10), "10");
    EXPECT_EQ(PageNumberText(100), "100");
    EXPECT_EQ(PageName(5, August8), "Page 05" + Blanks10 + August8);
}

TEST(PageNames, SplitIntoPageAndDateLabels)
{
    struct Case {
        QString name, page, date;
    };
    // A real page name splits into the label with one trailing blank and the date. The "no ten
    // blanks here" case expects an empty page and a date cut from the name's tail, so a non-empty
    // date does not prove a real page name. Names of nine characters or fewer give both parts
    // empty.
    const Case cases[] = {
        {PageName(5, August8), "Page 05 ", August8},
        {PageName(100, August8), "Page 100 ", August8},
        {"no ten blanks here", "", "anks here"},
        {"ninechars", "", ""},
        {"short", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const PageLabels labels = SplitPageName(c.name);
        EXPECT_EQ(labels.page, c.page) << c.name.toStdString();
        EXPECT_EQ(labels.date, c.date) << c.name.toStdString();
    }
}

TEST(PageOrder, IgnoresCaseSortsBlanksFirstAndDigitsOneAtATime)
{
    // The expected order puts the empty name first and ignores case between "page" and "Page".
    // Digits are compared one at a time as text, so "Page 100" and "Page 101" fall between "Page
    // 10" and "Page 11".
    QStringList names = {"zoo", "Page 11", "page 100", "Z", "Page 10", "Apple", "z", "", "Page 101", "old.jnl", "b"};
    SortPageNames(names);
    EXPECT_EQ(names, (QStringList{"", "Apple", "b", "old.jnl", "Page 10", "page 100", "Page 101", "Page 11",
                                  "Z", "z", "zoo"}));

    // The page labels are equal, so the date text decides: "August" sorts before "December" by
    // text, not by calendar.
    QStringList dates = {"Page 05" + Blanks10 + "December  24, 2009   Thursday", "Page 05" + Blanks10 + August8};
    SortPageNames(dates);
    EXPECT_TRUE(dates.first().endsWith(August8));
}

TEST_F(EntriesFolderTest, PagesOneToHundredAndOneSortAsTextAndAllCount)
{
    // Build leaves CurrentPage at 0 and PageStep at 1. Because digits sort as text, 100 and 101
    // follow 10, and page 99 ends the list.
    AddPages(1, 101);
    index.Build(folder, August8);

    ASSERT_EQ(index.Names().size(), 101);
    EXPECT_EQ(index.EntryCount, 101);
    EXPECT_EQ(index.CurrentPage, 0);
    EXPECT_EQ(index.PageStep, 1);
    QStringList numbers;
    for (int i = 0; i < 13; ++i)
        numbers << SplitPageName(index.Names().at(i)).page.trimmed().mid(5);
    EXPECT_EQ(numbers, (QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "100", "101", "11"}));
    EXPECT_EQ(index.Names().last(), PageName(99, August8));
    // The new page is one past the highest number, 102, not a name after the last one in sort
    // order.
    EXPECT_EQ(index.NewPageName(), PageName(102, August8));
}

TEST_F(EntriesFolderTest, NamesSortingAfterZAreKeptButNotCounted)
{
    // "zoo" and "Z" stay in Names but are left out of EntryCount. With one counted page, the next
    // page is 2.
    AddPages(1, 1);
    AddFile("zoo.jnl");
    index.Build(folder, August8);
    EXPECT_EQ(index.Names(), (QStringList{PageName(1, August8), "zoo"}));
    EXPECT_EQ(index.EntryCount, 1);
    EXPECT_EQ(index.NewPageName(), PageName(2, August8));

    AddFile("Z.jnl");
    index.Build(folder, August8);
    EXPECT_EQ(index.Names(), (QStringList{PageName(1, August8), "Z", "zoo"}));
    EXPECT_EQ(index.EntryCount, 1);
}

// Every entry whose name holds ".jnl" in any letter case is listed, folders included. Each listed
// name is the entry name minus its last four characters: ".jnl" gives the empty name and
// "old.jnl.bak" gives "old.jnl". "notes.txt" is left out, so the count is 6.
TEST_F(EntriesFolderTest, EveryEntryContainingDotJnlIsListed)
{
    AddPages(1, 2);
    AddFile(".jnl");
    AddFile("old.jnl.bak");
    AddFile("notes.txt");
    AddFile("PAGE 03" + Blanks10 + "SHOUTED.JNL");
    QDir().mkpath(folder + "/archive.jnl");
    index.Build(folder, August8);

    EXPECT_EQ(index.Names(), (QStringList{"", "archive", "old.jnl", PageName(1, August8), PageName(2, August8),
                                          "PAGE 03" + Blanks10 + "SHOUTED"}));
    EXPECT_EQ(index.EntryCount, 6);

    // Neither a name cut from another extension nor a folder reads as a page.
    EXPECT_FALSE(ReadEntryFile(folder, "old.jnl").ok);
    // A folder read fails and must also fill in an error text.
    const EntryRead folderRead = ReadEntryFile(folder, "archive");
    EXPECT_FALSE(folderRead.ok);
    EXPECT_FALSE(folderRead.error.isEmpty());
}

TEST_F(EntriesFolderTest, EmptyOrMissingFolderGivesAnEmptyIndex)
{
    // An empty folder and a path that does not exist both give no names and a count of 0, and the
    // next page is page 01.
    index.Build(folder, August8);
    EXPECT_TRUE(index.Names().isEmpty());
    EXPECT_EQ(index.EntryCount, 0);
    EXPECT_EQ(index.NewPageName(), PageName(1, August8));

    index.Build(temp.path() + "missing", August8);
    EXPECT_TRUE(index.Names().isEmpty());
    EXPECT_EQ(index.EntryCount, 0);
}

TEST_F(EntriesFolderTest, EntriesFolderIsFoundInAnyLetterCase)
{
    // The folder is stored as "Journal", written through the lower-case path and indexed through
    // "JOURNAL". All three must reach the one stored folder without a second folder appearing.
    QDir(temp.path()).rename("journal", "Journal");
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(WriteEntryFile(folder, PageName(n, August8), "text").ok);
    index.Build(temp.path() + "JOURNAL", August8);
    EXPECT_EQ(index.EntryCount, 3);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Journal"});
}

// A page number freed by a removed file must not lead this run onto a file of
// an earlier run with the same date.
TEST_F(EntriesFolderTest, AnEarlierEntryIsNeverReplaced)
{
    AddPages(1, 1);
    // Page 03 stored in upper case still counts. The expected next numbers fit a count of 3 plus
    // one, moved past 4 only when a page 4 with the same date exists. That gives 5 for this date
    // and 4 for the other day.
    AddFile(PageName(3, August8).toUpper() + ".JNL"); // page 2 was removed
    AddPages(4, 4);
    index.Build(folder, August8);
    EXPECT_EQ(index.EntryCount, 3);
    EXPECT_EQ(index.NewPageName(), PageName(5, August8));

    const QString otherDay = QStringLiteral("August  9, 2009   Sunday");
    index.Build(folder, otherDay);
    EXPECT_EQ(index.NewPageName(), PageName(4, otherDay));
}

TEST_F(EntriesFolderTest, CorrectCurrentPageClampsAndAnswersEarlierAndLater)
{
    AddPages(1, 3);
    index.Build(folder, August8);
    struct Case {
        int incoming, page;
        bool earlier, later;
    };
    // With three pages, CurrentPage is clamped into 0 to 2 and written back. For example, -2
    // becomes 0 with only a later page, and 7 becomes 2 with only an earlier one.
    const Case cases[] = {{-2, 0, false, true}, {0, 0, false, true}, {1, 1, true, true},
                          {2, 2, true, false}, {7, 2, true, false}};
    for (const Case &c : cases) {
        index.CurrentPage = c.incoming;
        const PagePosition position = index.CorrectCurrentPage();
        EXPECT_EQ(position.page, c.page) << c.incoming;
        EXPECT_EQ(index.CurrentPage, c.page) << c.incoming;
        EXPECT_EQ(position.earlier, c.earlier) << c.incoming;
        EXPECT_EQ(position.later, c.later) << c.incoming;
        // The name is that of the page at the clamped index, whose number is the index plus one.
        EXPECT_EQ(position.name, PageName(c.page + 1, August8)) << c.incoming;
    }
}

TEST_F(EntriesFolderTest, WithOneCountedPageAPageAboveShowsItWithPageBackEnabled)
{
    AddPages(1, 1);
    AddFile("zoo.jnl");
    index.Build(folder, August8);
    index.CurrentPage = 1; // "zoo" picked from the list
    // "zoo" is listed but not counted, so the position is clamped to the one counted page, 0.
    // Earlier stays true, so paging back from that pick remains possible.
    const PagePosition position = index.CorrectCurrentPage();
    EXPECT_EQ(position.page, 0);
    EXPECT_TRUE(position.earlier);
    EXPECT_FALSE(position.later);
    EXPECT_EQ(position.name, PageName(1, August8));
}

TEST_F(EntriesFolderTest, WrittenEntryReadsBackAndDeciphers)
{
    QByteArray plain;
    // Lines are added until the text passes 45000 bytes, well past the 1500-character progress
    // step of the whole-text pass. The text includes bytes above 127, a tab and "\r\n".
    for (int i = 0; plain.size() < 45000; ++i)
        plain += "Line " + QByteArray::number(i) + " of the day, \xe9t\xe9 \x80\t.\r\n";
    TextCipher cipher;
    cipher.EncodeMode = true;
    const QByteArray enciphered = TransformWholeText(cipher, plain);
    const QString page = PageName(1, August8);

    // The first save is overwritten, so this also checks that replacing an existing page leaves
    // exactly one file.
    ASSERT_TRUE(WriteEntryFile(folder, page, "an earlier save").ok);
    const EntryWrite written = WriteEntryFile(folder, page, enciphered);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(filesInFolder(), QStringList{page + ".jnl"});
    EXPECT_EQ(ReadBytes(folder + "/" + page + ".jnl"), enciphered);
    // The saved file must be writable by other accounts.
    EXPECT_TRUE(QFileInfo(folder + "/" + page + ".jnl").permissions().testFlag(QFileDevice::WriteOther));

    const EntryRead read = ReadEntryFile(folder, page);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.text, enciphered);
    cipher.EncodeMode = false;
    EXPECT_EQ(TransformWholeText(cipher, read.text), plain);
}

TEST_F(EntriesFolderTest, ReadingMakesEveryLineBreakAPairAndStopsAtAZeroByte)
{
    // Each stored form paired with what a read returns. A bare "\n", a bare "\r" and "\r\n" each
    // become "\r\n", and a final "\r" gains its "\n". A zero byte ends the text, so "ab\0c\nd"
    // reads as "ab".
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd"},
        {"\n\r\r\n\n", "\r\n\r\n\r\n\r\n"},
        {"end\r", "end\r\n"},
        {QByteArray("ab\0c\nd", 6), "ab"},
        {"", ""},
    };
    for (const auto &[stored, read] : cases) {
        // The same file is overwritten on each turn and read back as "PAGE", so the lookup ignores
        // letter case.
        AddFile("page.jnl", stored);
        const EntryRead result = ReadEntryFile(folder, "PAGE");
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.text, read) << stored.toStdString();
    }
    EXPECT_FALSE(ReadEntryFile(folder, "missing").ok);
}

TEST_F(EntriesFolderTest, FailedWriteLeavesTheOldFileWhole)
{
    const QString page = PageName(1, August8);
    ASSERT_TRUE(WriteEntryFile(folder, page, "the old entry").ok);
    {
        // A 64-byte limit makes the 4096-byte write fail. The error must name the page, and the
        // checks after the block catch a write that cut the old file first or left a partial copy
        // beside it.
        FileSizeLimit limit(64);
        const EntryWrite failed = WriteEntryFile(folder, page, QByteArray(4096, 'x'));
        EXPECT_FALSE(failed.ok);
        EXPECT_TRUE(failed.error.contains(page)) << failed.error.toStdString();
    }
    EXPECT_EQ(ReadBytes(folder + "/" + page + ".jnl"), "the old entry");
    EXPECT_EQ(filesInFolder(), QStringList{page + ".jnl"});
}

// The system ends a writer that grows a file past its size limit, in the middle of the write.
TEST_F(EntriesFolderTest, AnInterruptedWriteLeavesTheOldFileAndNoExtraPage)
{
    const QString page = PageName(1, August8);
    ASSERT_TRUE(WriteEntryFile(folder, page, "the old entry").ok);

    // The write runs in a child process because SIGXFSZ with its default action kills the writer;
    // the parent then inspects what is left.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Core dumps are turned off so the killed child leaves no core file. Both the soft and
        // hard size limits are set to 64, and SIGXFSZ is put back to its default action so the
        // child dies on it even if the parent had it ignored.
        const rlimit noCore{0, 0};
        const rlimit small{64, 64};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        WriteEntryFile(folder, page, QByteArray(4096, 'x'));
        // _exit skips the parent's exit handlers. Reaching it means the write was not killed,
        // which the WIFSIGNALED check then reports.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(ReadBytes(folder + "/" + page + ".jnl"), "the old entry");
    // Rebuilding the index proves no partial or temporary file became an extra page.
    index.Build(folder, August8);
    EXPECT_EQ(index.Names(), QStringList{page});
    EXPECT_EQ(index.EntryCount, 1);
}

TEST_F(EntriesFolderTest, WriteFailsWhenTheFolderIsAFileOrAFolderHoldsTheName)
{
    // A regular file passed as the folder makes the write fail and keeps its content.
    WriteBytes(temp.file("a file"), "x");
    EXPECT_FALSE(WriteEntryFile(temp.file("a file"), "Page 01", "text").ok);
    EXPECT_EQ(ReadBytes(temp.file("a file")), "x");

    // A folder stands at the page file's name, and the write uses another letter case. The write
    // fails and the folder stays.
    QDir().mkpath(folder + "/Page 01.jnl");
    EXPECT_FALSE(WriteEntryFile(folder, "page 01", "text").ok);
    EXPECT_TRUE(QFileInfo(folder + "/Page 01.jnl").isDir());
    EXPECT_EQ(filesInFolder(), QStringList{"Page 01.jnl"});
}
