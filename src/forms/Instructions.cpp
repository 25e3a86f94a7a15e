/*
 * Shows a fixed letter in a modal dialog, one line per item of a frameless list painted in the
 * window's colour. LetterLines supplies the text with its own leading blanks for paragraph indents
 * and for the sign-off. The constructor gives each item a fixed height and a width measured from
 * the font, so the line spacing never changes and the widest line decides how far the list scrolls
 * sideways. The Close button and the close box both end the dialog by rejecting it.
 */
#include "forms/Instructions.h"

#include "forms/button_pictures.h"
#include "forms/fonts.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// The letter, line by line, blanks included: each paragraph opens with six
// blanks and the closing lines stand far to the right.
QStringList LetterLines()
{
    // Eighty-eight spaces push the two closing lines to the right; the list draws each line
    // exactly as written, blanks included.
    const QString farRight(88, QLatin1Char(' '));
    // Each string becomes one list item; the doubled backslash in "page\\date" shows as a single
    // backslash, and trailing blanks are kept and counted in the width.
    return {
        "Dear User,",
        "",
        "      Quillory was written in such a way that it should be very easy to operate.  As many people as you ",
        "wish can use it.  Each user is assigned a private folder and can pick his or her custom password.  ",
        "      Whenever you execute Quillory, you will be asked to enter your name.  Once you have entered ",
        "your name, you will be asked to enter your password.  If you are using Quillory for the first time, this ",
        "step will be skipped and you will be asked to enter a new password.  Once your password has been ",
        "accepted, Quillory will execute.",
        "      When Quillory starts you are ready to start your first entry.  The date and page number are set ",
        "automatically.  Just type in what ever you feel.  Don't worry about typing your true feelings because all ",
        "entries are encrypted whenever they are saved.  When you have completed your entry, all you have to ",
        "do is click on the (close) button.  Quillory will close and your entry will be saved.  Once saved, an entry ",
        "can no longer be modified, so be sure your entry is the way you want it before you click (close).  At no ",
        "time does Quillory overwrite an entry.  If you make more than one entry on any given day, each one ",
        "will be saved with the same date only a different page number.",
        "      Whenever you wish to read entries out of Quillory, Just click on the (read) button.  The first entry in ",
        "your folder will be shown.  The only entries that you will be able to read are entries that you have made ",
        "under your name and password.  There are two ways to view your entries.  The first is to click on either the",
        "(page up) or (page down) button.  The second way is to click (select by page\\date).  This will give you a ",
        "list of entries to choose from.  You may toggle between reading and writing any time you wish.  The entry ",
        "you were writing whenever you clicked on (read) will still be there when you click (write) again.",
        "      If you wish to print an entry out of your journal file, just select the page you wish to print and click on ",
        "the (print) button.  Printing may be done either from a saved entry or from an entry that is still in progress.  ",
        "Whenever you click on (print), whatever text is in the text window will be printed.",
        "      Just a few final notes.  From time to time you will notice a short delay whenever changing from read to ",
        "write or when you change pages.  This is due to the text being encoded.   Also your text is automatically ",
        "saved periodically but this is done in such a way that it should very rarely ever be noticed and should not ",
        "cause any program delays.  Although it is not necessary, you may manually save changes to an entry.  If ",
        "you wish to save the changes you have made, just click on the (save)  button.",
        "      Let me remind you that your work is password protected.  Please be sure and remember your password.  ",
        "Without your password, your entries will be unreadable. ",
        "",
        farRight + "Thank you for using Quillory,",
        farRight + AuthorName + ". ",
        "",
    };
}

// Every item is this many pixels tall whatever the font, so the letter's spacing stays fixed.
constexpr int LineHeight = 13;

} // namespace

Tfminstructions::Tfminstructions(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle("Quillory {Instructions}");
    setFixedSize(632, 453);
    setFont(MsSansSerif(11));
    // Set on the dialog, so the list and the button show the arrow unless they set a cursor of
    // their own.
    setCursor(Qt::ArrowCursor);

    memo1 = new QListWidget(this);
    memo1->setObjectName("memo1");
    memo1->setAccessibleName("Letter to the user");
    memo1->setGeometry(46, 16, 540, 377);
    memo1->setFrameShape(QFrame::NoFrame);
    // The window's own colour, so the letter seems printed on the window.
    QPalette palette = memo1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    memo1->setPalette(palette);
    // The list inherits the dialog font set above, so these metrics match the text as it is drawn.
    const QFontMetrics metrics(memo1->font());
    for (const QString &line : LetterLines()) {
        auto *item = new QListWidgetItem(line, memo1);
        item->setSizeHint(QSize(metrics.horizontalAdvance(line) + 8, LineHeight));
    }

    // The ampersand makes Alt+C the shortcut.
    btnclose = new QPushButton(ButtonPicture(ButtonGlyph::Close), "&Close", this);
    btnclose->setObjectName("btnclose");
    btnclose->setGeometry(272, 412, 88, 25);
    // reject ends the modal exec with Rejected; the About box ignores the result either way.
    connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);

    // Close comes before the letter in the tab order and holds the first focus, so Enter or Space
    // closes the letter at once.
    setTabOrder(btnclose, memo1);
    btnclose->setFocus();
}
