// Printing a page of the journal window, into a PDF file through the
// QUILLORY_PRINT_TO_PDF setting, read back with poppler's pdftotext.

#include "data/user_folders.h"
#include "forms/journal.h"
#include "forms/app_state.h"
#include "lib/acl.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// PrintTo lets gtest show a QString in failure messages as quoted UTF-8 text. gtest finds this
// overload for QString values when it prints an assertion's operands.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QString Today = "August  8, 2009   Saturday";
const QString TenBlanks(10, ' ');

// Trims the text and collapses each run of whitespace to one blank. For example, the pdftotext
// layout line with wide gaps becomes "August 8, 2009 Saturday Page 01", however wide the columns
// came out on paper.
QString Simplified(const QString &text) { return text.simplified(); }

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pdf = folder.file("page.pdf");
        // The setting must be in place before a test clicks print. TearDown removes it, so it
        // cannot leak into later tests.
        qputenv("QUILLORY_PRINT_TO_PDF", pdf.toUtf8());
    }
    void TearDown() override { qunsetenv("QUILLORY_PRINT_TO_PDF"); }

    // Signs Ann in on `today` and opens the journal window in write mode.
    std::unique_ptr<Tfmjournal> OpenJournal(const QString &today)
    {
        // The sign-in state is filled in by hand, so the journal opens as if the sign-in windows
        // had already accepted the user.
        SignInState &state = signIn();
        state.UserName = "Ann";
        state.UserFolder = appPaths().AppFolder + "Ann's folder/";
        state.TodayText = today;
        state.SignedIn = true;
        // A password file and the entries folder are made under the user folder before the window
        // is built.
        WriteBytes(PasswordFilePath(state.UserFolder), "password");
        QDir().mkpath(EntriesFolder(state.UserFolder));
        auto journal = std::make_unique<Tfmjournal>();
        journal->show();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros may only be used in functions
        // returning void. Waiting for exposure lets later simulated clicks and keys reach a mapped
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(journal.get()));
        return journal;
    }

    // Clicking BitBtn1 starts printing. Every value the pbread bar takes on the way is appended to
    // progress. The bar is the connection's context object, so the lambda is dropped when the bar
    // is destroyed.
    void Print(Tfmjournal &journal)
    {
        // Cleared so a second Print in the same test starts from an empty record.
        progress.clear();
        QObject::connect(journal.pbread, &QProgressBar::valueChanged, journal.pbread,
                         [this](int value) { progress << value; });
        QTest::mouseClick(journal.BitBtn1, Qt::LeftButton);
    }

    // The printed sheets as text, one string per sheet.
    QStringList Sheets() const
    {
        QProcess pdftotext;
        // With "-layout", pdftotext keeps the columns of each line; "-" sends the text to standard
        // output instead of a file.
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        // Waits at most 30000 ms for pdftotext to finish.
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        // pdftotext ends every page with a form feed, so the output splits into one piece per
        // sheet plus a trailing empty piece. For example, "A\fB\f" gives "A", "B", "".
        QStringList sheets = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
        // Drops that trailing piece, so the count is the number of sheets. Empty input also yields
        // one empty piece, which is dropped too.
        if (!sheets.isEmpty() && sheets.last().trimmed().isEmpty())
            sheets.removeLast();
        return sheets;
    }

    // The lines of a sheet without the trailing blanks and empty lines.
    static QStringList Lines(const QString &sheet)
    {
        // Each line is trimmed on both sides, so left-margin indentation from the layout output
        // does not matter.
        QStringList lines;
        for (const QString &line : sheet.split('\n'))
            lines << line.trimmed();
        // Only leading and trailing empty lines are removed. Empty lines inside the sheet stay,
        // because the tests count the three after the header.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        return lines;
    }

    // Holds page.pdf and any files a test writes, such as the blocking file in the failure test.
    TempFolder folder;
    QString pdf;
    // The bar values recorded by Print, in the order they were set.
    QList<int> progress;
};

TEST_F(PrintTest, OneLineTextPrintsHeaderThreeEmptyLinesAndTheLine)
{
    auto journal = OpenJournal(Today);
    // The page label carries a trailing blank, which becomes part of the header line in the print
    // text.
    ASSERT_EQ(journal->Label5->text(), "Page 01 ");
    QTest::keyClicks(journal->rtdiary, "Dear diary, a quiet day.");
    Print(*journal);

    // On failure, the streamed text lists every message shown, joined by '|'.
    EXPECT_TRUE(recordedMessages().messages.empty()) << recordedMessages().texts().join('|').toStdString();
    // Header, then four line breaks (three empty lines), then the entry.
    EXPECT_EQ(journal->rtprint->toPlainText(), Today + TenBlanks + "Page 01 \n\n\n\nDear diary, a quiet day.");
    const QStringList sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1);
    const QStringList lines = Lines(sheets[0]);
    // Five lines: the header, three empty lines and the one line of text.
    ASSERT_EQ(lines.size(), 5) << sheets[0].toStdString();
    EXPECT_EQ(Simplified(lines[0]), "August 8, 2009 Saturday Page 01");
    for (int empty = 1; empty <= 3; ++empty)
        EXPECT_EQ(lines[empty], "");
    EXPECT_EQ(lines[4], "Dear diary, a quiet day.");

    // Progress climbs in steps of 5 up to 55, jumps to 100, then goes back to 0. The whole
    // sequence must match exactly.
    EXPECT_EQ(progress, (QList<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 100, 0}));
}

TEST_F(PrintTest, LongTextContinuesOnFurtherSheetsWithoutTheHeader)
{
    auto journal = OpenJournal(Today);
    QStringList written;
    for (int i = 1; i <= 150; ++i)
        written << QString("Line %1 of a long entry").arg(i, 3, 10, QChar('0'));
    journal->rtdiary->insertPlainText(written.join('\n'));
    Print(*journal);

    const QStringList sheets = Sheets();
    ASSERT_GE(sheets.size(), 3);
    QStringList printed;
    for (int sheet = 0; sheet < sheets.size(); ++sheet) {
        QStringList lines = Lines(sheets[sheet]);
        // Only the first sheet may start with the date header. The check relies on Today beginning
        // with "August".
        const bool headed = !lines.isEmpty() && lines[0].startsWith("August");
        EXPECT_EQ(headed, sheet == 0) << "sheet " << sheet + 1;
        if (headed)
            lines = lines.mid(4);
        for (const QString &line : lines)
            if (!line.isEmpty())
                printed << line;
    }
    // Every written line must come out once, in order, across the sheets, with none lost or
    // repeated at a page break.
    EXPECT_EQ(printed, written);
}

// The page rectangle in dots of the printable area: 125 from the left, 200
// from the top, 200 before the right edge and 175 above the bottom; the
// editor's face on paper.
TEST_F(PrintTest, TextStandsInThePageRectangleInTheEditorsFace)
{
    auto journal = OpenJournal(Today);
    QStringList written;
    // About 400 characters in one paragraph, which must wrap at the right margin. The 80 short
    // rows after it carry the text down to the bottom margin.
    written << QString("A paragraph wider than the sheet. ").repeated(12);
    for (int i = 1; i <= 80; ++i)
        written << QString("Row %1").arg(i);
    journal->rtdiary->insertPlainText(written.join('\n'));
    Print(*journal);

    QProcess bbox;
    // With "-bbox", pdftotext writes HTML with a page tag and one tag per word, each word carrying
    // its box in points.
    bbox.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(bbox.waitForFinished(30000));
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    const QRegularExpression pageTag(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    const QRegularExpression wordTag(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re");
    const auto page = pageTag.match(html);
    ASSERT_TRUE(page.hasMatch());
    // A page width of about 595.3 points means the sheet is A4.
    EXPECT_NEAR(page.captured(1).toDouble(), 595.3, 1) << "A4";
    // The minimums start high and the maximums at 0, so the first word sets all four edges.
    double left = 1e9, top = 1e9, right = 0, bottom = 0, wordHeight = 0;
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const auto word = it.next();
        left = std::min(left, word.captured(1).toDouble());
        top = std::min(top, word.captured(2).toDouble());
        right = std::max(right, word.captured(3).toDouble());
        bottom = std::max(bottom, word.captured(4).toDouble());
        // Holds the height of the last word seen; all words are in one face and size, so any one
        // serves.
        wordHeight = word.captured(4).toDouble() - word.captured(2).toDouble();
    }
    // 1200 dots per inch: 125 dots are 7.5 points, 200 are 12, 175 are 10.5.
    QPrinter printer(QPrinter::HighResolution);
    // A printer set up like the journal's (high resolution, PDF, A4) gives the printable area in
    // points to measure the margins against.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    // Left edge is 7.5 points (125 dots) inside the printable area, give or take 1.5 points.
    EXPECT_NEAR(left, printable.left() + 7.5, 1.5);
    // The first word's top must lie 11 to 18 points below the printable top. This allows for the
    // space above the letters in the line.
    EXPECT_GE(top, printable.top() + 12 - 1);
    EXPECT_LE(top, printable.top() + 12 + 6);
    EXPECT_LE(right, printable.right() - 12 + 0.5);
    EXPECT_GT(right, printable.right() - 12 - 60) << "the wide paragraph wraps at the right edge";
    // Bottom edge stays at least 10.5 points (175 dots) above the printable bottom.
    EXPECT_LE(bottom, printable.bottom() - 10.5 + 0.5);

    // 19 screen pixels at 96 dots per inch are about 14 points on paper.
    EXPECT_GT(wordHeight, 13);
    // Between 13 and 19 points, near the 14 points the screen font works out to.
    EXPECT_LT(wordHeight, 19);

    QProcess fonts;
    // pdffonts lists the fonts used in the PDF. The editor's font family is looked for with its
    // blanks removed, as the test expects it in that list.
    fonts.start("pdffonts", {pdf});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QString fontList = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(fontList.contains(QFontInfo(journal->rtdiary->font()).family().remove(' ')))
        << fontList.toStdString();
}

TEST_F(PrintTest, ReadModeIsHeadedByTheShownPageAndNothingChanges)
{
    {
        // The inner block writes and saves a page on an earlier day. It then destroys that window
        // before today's journal opens.
        auto earlier = OpenJournal("July  4, 2008   Friday");
        QTest::keyClicks(earlier->rtdiary, "Fireworks.");
        earlier->close(); // saves page 01 of that day
    }
    auto journal = OpenJournal(Today);
    QTest::keyClicks(journal->rtdiary, "Today's words.");
    // Read mode replaces today's unsaved words with the earlier day's page, as the next check
    // shows.
    QTest::mouseClick(journal->btnread, Qt::LeftButton);
    ASSERT_EQ(journal->rtdiary->toPlainText(), "Fireworks.");
    const QString date = journal->Label2->text(), page = journal->Label5->text();
    ASSERT_EQ(date, "July  4, 2008   Friday");
    journal->pbread->setRange(0, 5000); // as a cipher pass of 5000 characters leaves it
    Print(*journal);

    // value(0) gives an empty string when there are no sheets, so the size check fails instead of
    // reading past the list.
    const QStringList lines = Lines(Sheets().value(0));
    ASSERT_EQ(lines.size(), 5);
    // The header carries the shown page's date and page label, not today's.
    EXPECT_EQ(Simplified(lines[0]), "July 4, 2008 Friday Page 01");
    EXPECT_EQ(lines[4], "Fireworks.");

    // After printing, the shown text, read-only state, labels and read mode are all unchanged. The
    // bar is back at 0 but keeps the 5000 maximum set before.
    EXPECT_EQ(journal->rtdiary->toPlainText(), "Fireworks.");
    EXPECT_TRUE(journal->rtdiary->isReadOnly());
    EXPECT_EQ(journal->Label2->text(), date);
    EXPECT_EQ(journal->Label5->text(), page);
    EXPECT_FALSE(journal->btnread->isEnabled()) << "still in read mode";
    EXPECT_TRUE(journal->panmain->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(journal->pbread->value(), 0);
    EXPECT_EQ(journal->pbread->maximum(), 5000);
}

TEST_F(PrintTest, EmptyEditorPrintsNothing)
{
    auto journal = OpenJournal(Today);
    Print(*journal);
    // An empty editor gives one plain message.
    EXPECT_EQ(recordedMessages().texts(), QStringList{"There is no current text to be printed."});
    EXPECT_EQ(recordedMessages().messages[0].kind, MessageKind::Plain);
    // Focus is back in the editor, no PDF was written and the bar never moved.
    EXPECT_EQ(QApplication::focusWidget(), journal->rtdiary);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(PrintTest, BlanksAlonePrint)
{
    auto journal = OpenJournal(Today);
    // Blanks alone are not treated as empty: a sheet with the header is printed and no message is
    // shown.
    QTest::keyClicks(journal->rtdiary, "   ");
    Print(*journal);
    EXPECT_TRUE(recordedMessages().messages.empty());
    const QStringList lines = Lines(Sheets().value(0));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(Simplified(lines[0]), "August 8, 2009 Saturday Page 01");
}

// A failure is shown after the busy state is left and the bar is back at 0,
// and nothing is recorded in the status file.
TEST_F(PrintTest, FailuresAreShownAfterTheCleanUp)
{
    auto journal = OpenJournal(Today);
    QTest::keyClicks(journal->rtdiary, "Some text.");
    // A plain file named "a file" makes "a file/page.pdf" impossible to create, since its parent
    // is not a folder.
    WriteBytes(folder.file("a file"), "x");
    const struct {
        const char *why;
        QString pdfSetting;
        QString message;
    } cases[] = {
        {"unwritable PDF file", folder.file("a file/page.pdf"),
         "The page could not be printed on " + folder.file("a file/page.pdf") + "."},
        {"no default printer", QString(), "There is no default printer."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The no-printer case can only fail where no default printer exists. Without the PDF
        // setting, the journal falls back to the default printer.
        if (c.pdfSetting.isEmpty()) {
            if (!QPrinterInfo::defaultPrinter().isNull())
                continue; // this machine has a printer: nothing to fail on
            qunsetenv("QUILLORY_PRINT_TO_PDF");
        } else {
            qputenv("QUILLORY_PRINT_TO_PDF", c.pdfSetting.toUtf8());
        }
        recordedMessages().clear();
        bool cleanedUp = false;
        // Runs when the error message is shown. It captures whether, by then, the panel is
        // enabled, the bar reads 0 and no override cursor is left.
        recordedMessages().onShow = [&](const Message &) {
            cleanedUp = journal->panmain->isEnabled() && journal->pbread->value() == 0
                        && QGuiApplication::overrideCursor() == nullptr;
        };
        Print(*journal);
        ASSERT_EQ(recordedMessages().messages.size(), 1u);
        EXPECT_EQ(recordedMessages().messages[0].kind, MessageKind::Error);
        EXPECT_EQ(recordedMessages().messages[0].text, c.message);
        EXPECT_TRUE(cleanedUp);
        // The last recorded bar value must be 0, so the bar was reset before the message.
        EXPECT_EQ(progress.last(), 0);
        EXPECT_EQ(journal->rtdiary->toPlainText(), "Some text.");
    }
    // Neither failure writes the status file.
    EXPECT_FALSE(QFile::exists(statusValues().StatusFile));
}

} // namespace
