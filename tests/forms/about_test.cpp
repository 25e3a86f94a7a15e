// The About box, its two links, and the letter to the user shown from it.

#include "forms/About.h"
#include "forms/Instructions.h"
#include "forms/app_state.h"
#include "lib/shell_open.h"
#include "test_support.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the About box and the letter window through Qt Test. The tests cover the built widgets
// and their texts, sizes and layout, the two link controls that pass addresses to the shell
// opener, and how OK, Enter and the letter button end a modal showing. AnswerModals drives each
// modal run by polling for the active modal widget and queuing an action on it, so a test can
// click through the box and then through the letter it opens, all from inside exec(). The fixture
// clears appWindows().fminstructions after each test, because one test points it at a window on
// the stack that is gone once the test returns.
const QString WebSite = "https://quillory.example.org/";
// The address the update button must open, compared as one whole string, so its query has to match
// character for character.
const QString UpdateCheck = "https://quillory.example.org/update?sw=journal&ver=01.03.04.00";

class AboutBoxTest : public ::testing::Test {
protected:
    void TearDown() override { appWindows().fminstructions = nullptr; }
};

// Runs `open` (which shows something modally) while a timer acts on each
// modal window that comes up; the action is queued so that the poller stays
// free to answer the next, nested, modal window.
void AnswerModals(const std::function<void()> &open, const std::function<void(QWidget *)> &act)
{
    // The last modal window acted on. The poller sees the same window every 10 ms until it closes,
    // and this lets each window be answered only once.
    QWidget *answered = nullptr;
    QTimer poller;
    poller.setInterval(10);
    QObject::connect(&poller, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != answered) {
            answered = modal;
            // The action is queued with the modal as its context object, so it runs after the
            // poller's slot has returned and is dropped if the modal is destroyed first. If the
            // action ran directly, the poller would be stuck inside a nested exec() and could not
            // answer any later modal window.
            QTimer::singleShot(0, modal, [&act, modal] { act(modal); });
        }
    });
    // Safety net: after ten seconds the test is failed and every modal window is closed, so an
    // unanswered window cannot hang the run.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        ADD_FAILURE() << "a modal window stayed open";
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    poller.start();
    giveUp.start(10000);
    // Blocks in the event loop while both timers run; they are locals, so they stop when this
    // function returns.
    open();
}

// The constructor callback searches the top-level widgets for the box and records whether BitBtn1
// and Label8 already exist, so it only passes if the widgets are made before the callback runs. If
// the callback never ran, sawButtons stays false and the test fails.
TEST_F(AboutBoxTest, IsFullyBuiltBeforeTheSignInStartRuns)
{
    bool sawButtons = false;
    TAboutBox box([&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *about = qobject_cast<TAboutBox *>(window))
                sawButtons = about->findChild<QPushButton *>("BitBtn1") && about->findChild<QLabel *>("Label8");
    });
    EXPECT_TRUE(sawButtons);
}

TEST_F(AboutBoxTest, ShowsNameVersionPictureAndButtons)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "About Quillory");
    EXPECT_EQ(box.size(), QSize(289, 228));
    EXPECT_EQ(box.ProductName->text(), "Quillory");
    EXPECT_EQ(box.Version->text(), "Version 1.34");
    EXPECT_EQ(box.Copyright->text(), QString("Written by ") + AuthorName);
    EXPECT_EQ(box.Comments->text(), "Kelvorn Software");
    EXPECT_EQ(box.Panel1->size(), QSize(273, 181));
    // Each control listed must have Panel1 as its parent; the object name in the failure message
    // says which one does not.
    for (QWidget *inPanel : std::initializer_list<QWidget *>{box.ProgramIcon, box.ProductName, box.Version, box.Copyright,
                                                             box.Comments, box.Label8, box.BitBtn3})
        EXPECT_EQ(inPanel->parentWidget(), box.Panel1) << inPanel->objectName().toStdString();

    EXPECT_EQ(box.ProgramIcon->pixmap().size(), QSize(81, 70));
    // The picture is read from the resource file rather than the label, to check the file's own
    // format: "BM" opens a bitmap file and byte 28 of its header holds the bit depth. The size
    // check first keeps the index 28 in range.
    const QByteArray picture = ReadBytes(":/quillory.bmp");
    ASSERT_GT(picture.size(), 30);
    EXPECT_TRUE(picture.startsWith("BM"));
    EXPECT_EQ(picture[28], 24) << "bits per pixel";

    EXPECT_EQ(box.BitBtn3->text(), "Check for new version");
    EXPECT_EQ(box.BitBtn1->text(), "Letter to the user");
    EXPECT_TRUE(box.BitBtn1->isDefault());
    EXPECT_EQ(box.BitBtn2->text(), "OK");
    EXPECT_LT(box.BitBtn2->x(), box.BitBtn1->x()) << "OK stands on the left";
    // OK lies below the panel, with its top at or under the panel's bottom edge.
    EXPECT_GE(box.BitBtn2->y(), box.Panel1->geometry().bottom());

    EXPECT_EQ(box.Label8->text(), WebSite);
    EXPECT_EQ(box.Label8->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(box.Label8->font().bold());
    EXPECT_TRUE(box.Label8->font().underline());
    EXPECT_EQ(box.Label8->font().pixelSize(), 13);
}

TEST_F(AboutBoxTest, LinksOpenTheirAddressesAndLeaveTheBoxOpen)
{
    TAboutBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Both link controls are clicked in turn. The shell-open record is cleared before each click,
    // so each click must add exactly its one address, and the box must still be shown afterwards.
    const struct {
        QWidget *control;
        QString address;
    } links[] = {{box.Label8, WebSite}, {box.BitBtn3, UpdateCheck}};
    for (const auto &link : links) {
        openedAddresses().clear();
        QTest::mouseClick(link.control, Qt::LeftButton);
        EXPECT_EQ(openedAddresses(), QStringList{link.address});
        EXPECT_TRUE(box.isVisible());
    }
}

TEST_F(AboutBoxTest, AnAddressNobodyOpensShowsNothing)
{
    // The opener records the target but reports failure; the box must show no message for that and
    // stay open.
    SetShellOpener([](const QString &target) {
        openedAddresses() << target;
        return false;
    });
    TAboutBox box;
    box.show();
    QTest::mouseClick(box.BitBtn3, Qt::LeftButton);
    QTest::mouseClick(box.Label8, Qt::LeftButton);
    EXPECT_EQ(openedAddresses().size(), 2);
    EXPECT_TRUE(recordedMessages().messages.empty());
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, OkEndsTheModalShowing)
{
    TAboutBox box;
    // -1 is not a QDialog result code, so if it stays, exec() never returned a result.
    int result = -1;
    AnswerModals([&] { result = box.exec(); },
                 [&](QWidget *modal) { QTest::mouseClick(static_cast<TAboutBox *>(modal)->BitBtn2, Qt::LeftButton); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

// The letter's window is the program's one when it exists, else a box of its own.
TEST_F(AboutBoxTest, ClosingTheLetterClosesTheAboutBoxToo)
{
    // Both paths are run. With appWindows().fminstructions set, the letter shown must be that
    // window; with it null, the box must show a Tfminstructions of its own.
    for (bool programLetter : {true, false}) {
        SCOPED_TRACE(programLetter ? "the program's letter window" : "a letter window of the box's own");
        Tfminstructions letterWindow;
        appWindows().fminstructions = programLetter ? &letterWindow : nullptr;
        TAboutBox box;
        // Collects each letter window that comes up modally, to prove that exactly one was shown
        // and to tell which one.
        QList<QWidget *> letters;
        int result = -1;
        AnswerModals([&] { result = box.exec(); },
                     [&](QWidget *modal) {
                         // The box and the letter are both modal, the letter nested inside the
                         // box's exec(). AnswerModals hands each window to this action once: the
                         // box gets the letter-button click and the letter gets its Close click.
                         if (auto *about = qobject_cast<TAboutBox *>(modal)) {
                             QTest::mouseClick(about->BitBtn1, Qt::LeftButton);
                         } else if (auto *letter = qobject_cast<Tfminstructions *>(modal)) {
                             letters << letter;
                             QTest::mouseClick(letter->btnclose, Qt::LeftButton);
                         }
                     });
        ASSERT_EQ(letters.size(), 1);
        EXPECT_EQ(letters[0] == &letterWindow, programLetter);
        EXPECT_FALSE(letterWindow.isVisible());
        EXPECT_FALSE(box.isVisible());
        // Closing the letter ends the box's exec() with Accepted, and also hides the box.
        EXPECT_EQ(result, QDialog::Accepted);
    }
}

TEST_F(AboutBoxTest, EnterOpensTheLetter)
{
    TAboutBox box;
    int letters = 0;
    AnswerModals(
        [&] {
            box.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            // Return goes to whatever has focus once the box is shown. BitBtn1 is the default
            // button, so the key must open the letter exactly once, and after Close the box must
            // be hidden.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        [&](QWidget *modal) {
            if (auto *letter = qobject_cast<Tfminstructions *>(modal)) {
                ++letters;
                QTest::mouseClick(letter->btnclose, Qt::LeftButton);
            }
        });
    EXPECT_EQ(letters, 1);
    EXPECT_FALSE(box.isVisible());
}

TEST(LetterWindowTest, HoldsTheThirtyFiveLinesSignedAtTheRight)
{
    Tfminstructions letter;
    EXPECT_EQ(letter.windowTitle(), "Quillory {Instructions}");
    EXPECT_EQ(letter.size(), QSize(632, 453));
    EXPECT_EQ(letter.memo1->size(), QSize(540, 377));
    EXPECT_EQ(letter.memo1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(letter.btnclose->text(), "&Close");

    ASSERT_EQ(letter.memo1->count(), 35);
    // Lines are numbered from 1 as in the letter, so line(n) reads row n-1 of memo1.
    const auto line = [&](int number) { return letter.memo1->item(number - 1)->text(); };
    // The two signature lines are pushed right by exactly 88 leading spaces.
    const QString farRight(88, ' ');
    EXPECT_EQ(line(1), "Dear User,");
    EXPECT_EQ(line(3), "      Quillory was written in such a way that it should be very easy to operate.  As many "
                       "people as you ");
    EXPECT_EQ(line(19), "(page up) or (page down) button.  The second way is to click (select by page\\date).  This "
                        "will give you a ");
    EXPECT_EQ(line(31), "Without your password, your entries will be unreadable. ");
    EXPECT_EQ(line(33), farRight + "Thank you for using Quillory,");
    EXPECT_EQ(line(34), farRight + AuthorName + ". ");
    for (int empty : {2, 32, 35})
        EXPECT_EQ(line(empty), "") << "line " << empty;
    int paragraphs = 0;
    for (int i = 1; i <= 31; ++i)
        paragraphs += line(i).startsWith("      ") && line(i)[6] != ' ';
    EXPECT_EQ(paragraphs, 7) << "each paragraph opens with six blanks";
}

TEST(LetterWindowTest, ReadsAsPrintedOnTheWindowWithCloseFirst)
{
    Tfminstructions letter;
    letter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&letter));
    // memo1's Base colour equals the window's colour, so the list reads as text printed on the
    // window, and each row is 13 pixels high.
    EXPECT_EQ(letter.memo1->palette().color(QPalette::Base), letter.palette().color(QPalette::Window));
    EXPECT_EQ(letter.memo1->visualItemRect(letter.memo1->item(0)).height(), 13);
    // Close holds focus on showing; Tab moves focus to the list and Backtab brings it back to
    // Close.
    EXPECT_EQ(QApplication::focusWidget(), letter.btnclose);
    QTest::keyClick(letter.btnclose, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), letter.memo1);
    QTest::keyClick(letter.memo1, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), letter.btnclose);
    QTest::mouseClick(letter.btnclose, Qt::LeftButton);
    EXPECT_FALSE(letter.isVisible());
}

} // namespace
