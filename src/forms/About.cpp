/*
 * Builds the About dialog by hand, placing labels and pictured buttons at fixed coordinates inside
 * a sunken panel. The web-address label works as a link through the dialog's event filter, and the
 * update button hands an address with its query to the system shell. The letter button opens the
 * letter window, reusing the shared instance from appWindows() when one exists and otherwise
 * making a temporary one. An optional callback passed to the constructor runs after every widget
 * and connection is in place.
 */
#include "forms/About.h"

#include "forms/Instructions.h"
#include "forms/app_state.h"
#include "forms/button_pictures.h"
#include "forms/fonts.h"
#include "lib/shell_open.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include <memory>

// The resources live in a static library: nothing else pulls them in.
static void LoadPictures() { Q_INIT_RESOURCE(assets); }

namespace {

const QString WebSiteAddress = QStringLiteral("https://quillory.example.org/");
// The page answers in the browser whether a newer version exists.
const QString UpdateCheckAddress = QStringLiteral("https://quillory.example.org/update");
const QString UpdateCheckQuery = QStringLiteral("sw=journal&ver=01.03.04.00");

// Labels are as large as their text, so the link reacts only over its text.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font, QPoint place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->move(place);
    // adjustSize comes after the text and font are set, so the label fits its final text and the
    // link reacts over exactly that area.
    label->adjustSize();
    return label;
}

QPushButton *MakeButton(QWidget *parent, const char *name, ButtonGlyph glyph, const QString &caption,
                        const QRect &place)
{
    auto *button = new QPushButton(ButtonPicture(glyph), caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

} // namespace

TAboutBox::TAboutBox(const std::function<void()> &formCreate, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Runs on each construction, before the program picture is loaded from the resources below.
    LoadPictures();
    setWindowTitle("About Quillory");
    setFixedSize(289, 228);
    setFont(MsSansSerif(11));

    // The panel holds the picture, the text lines and the update button; OK and the letter button
    // sit below it on the dialog itself.
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken); // lowered outside, raised inside
    Panel1->setGeometry(8, 8, 273, 181);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setAccessibleName("Quillory picture");
    ProgramIcon->setPixmap(QPixmap(":/quillory.bmp"));
    ProgramIcon->setAlignment(Qt::AlignCenter);
    // The label is sized to the loaded pixmap, so a picture that fails to load gives a zero-sized
    // label.
    ProgramIcon->setGeometry(QRect(QPoint(10, 10), ProgramIcon->pixmap().size()));

    ProductName = MakeLabel(Panel1, "ProductName", "Quillory", MsSansSerif(16, true), {104, 18});
    Version = MakeLabel(Panel1, "Version", "Version 1.34", MsSansSerif(13, true), {104, 44});
    // font() is the dialog font set just above with setFont, so the author and maker lines share
    // it.
    Copyright = MakeLabel(Panel1, "Copyright", QString("Written by ") + AuthorName, font(), {10, 90});
    Comments = MakeLabel(Panel1, "Comments", "Kelvorn Software", font(), {10, 106});

    QFont linkFont = TimesNewRoman(13, true);
    linkFont.setUnderline(true);
    Label8 = MakeLabel(Panel1, "Label8", WebSiteAddress, linkFont, {10, 124});
    Label8->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the dialog watches the label's events instead.
    Label8->installEventFilter(this);

    // Its coordinates are relative to Panel1, not to the dialog.
    BitBtn3 = MakeButton(Panel1, "BitBtn3", ButtonGlyph::Web, "Check for new version", {10, 146, 170, 25});
    connect(BitBtn3, &QPushButton::clicked, this, &TAboutBox::BitBtn3Click);

    BitBtn2 = MakeButton(this, "BitBtn2", ButtonGlyph::Ok, "OK", {8, 196, 120, 25});
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn1 = MakeButton(this, "BitBtn1", ButtonGlyph::Letter, "Letter to the user", {140, 196, 141, 25});
    BitBtn1->setDefault(true);
    BitBtn1->setFocus(); // Enter opens the letter
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);

    // An empty std::function is skipped, since calling one would throw bad_function_call.
    if (formCreate)
        formCreate();
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the label opens the link; every other event goes to the base
    // filter.
    if (watched == Label8 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label8Click();
        // Returning true consumes the release so the label does not see it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::Label8Click() { OpenWithShell(WebSiteAddress); }

// The query is joined to the address with "?" and handed to the shell; nothing is read back here.
void TAboutBox::BitBtn3Click() { OpenWithShell(UpdateCheckAddress + "?" + UpdateCheckQuery); }

void TAboutBox::BitBtn1Click()
{
    // ownLetter owns a window only when no shared one exists and deletes it when the method
    // returns; the shared window is never deleted here.
    std::unique_ptr<Tfminstructions> ownLetter;
    Tfminstructions *letter = appWindows().fminstructions;
    if (!letter) {
        ownLetter = std::make_unique<Tfminstructions>();
        letter = ownLetter.get();
    }
    // exec is modal, so the About box is accepted only once the letter window has closed.
    letter->exec();
    accept(); // back to the window that opened the box
}
