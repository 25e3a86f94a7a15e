/*
 * Builds the main journal window at a fixed size and position, connects its buttons, the autosave
 * timer and the editor, and coordinates long work. BeginBusy and EndBusy nest through a depth
 * count. TransformText marks a cipher pass during which keys to the editor are cloned and held,
 * then replayed once the pass ends. An autosave tick or a close that comes while the window is
 * busy waits in a flag. RunWaitingRequests carries it out by a queued call after the running
 * handler returns.
 */
#include "forms/journal.h"

#include "data/text_cipher.h"
#include "forms/app_state.h"
#include "forms/button_pictures.h"
#include "forms/fonts.h"
#include "lib/suite_registration.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int AutosaveInterval = 180000; // three minutes

// A caption such as "&Close" marks its shortcut letter with an ampersand; the accessible name gets
// the plain "Close".
QString WithoutMnemonic(QString caption) { return caption.remove(u'&'); }

QPushButton *Button(QWidget *parent, const QString &caption, ButtonGlyph glyph, const QRect &geometry)
{
    auto *button = new QPushButton(ButtonPicture(glyph), caption, parent);
    button->setGeometry(geometry);
    button->setAccessibleName(WithoutMnemonic(caption));
    return button;
}

QToolButton *PageButton(QWidget *parent, const QString &caption, ButtonGlyph glyph, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setIcon(ButtonPicture(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setGeometry(geometry);
    button->setAccessibleName(caption);
    return button;
}

QLabel *Label(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(MsSansSerif(16, true));
    label->setGeometry(geometry);
    return label;
}

QFrame *Panel(QWidget *parent, const QRect &geometry)
{
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(geometry);
    return panel;
}

} // namespace

Tfmjournal::Tfmjournal(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Quillory"));
    setFixedSize(676, 536);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // The window is centred in the primary screen's available area and left where it is when there
    // is no screen. For an area of 1920 by 1040 at the origin, the centre (959, 519) minus this
    // rectangle's centre (337, 267) places it at (622, 252).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The controls must exist before they are connected, and FormCreate uses the editor.
    BuildControls();
    ConnectHandlers();
    FormCreate();
}

Tfmjournal::~Tfmjournal() = default;

void Tfmjournal::BuildControls()
{
    const QRect editorPlace(13, 8, 650, 365);

    // The cover is created before the editor in the same rectangle, so the editor, as the later
    // sibling, starts on top of it.
    rtdiary4 = new QPlainTextEdit(this);
    rtdiary4->setGeometry(editorPlace);
    rtdiary4->setFont(MsSansSerif(11));
    rtdiary4->setReadOnly(true);
    rtdiary4->setFocusPolicy(Qt::NoFocus);
    rtdiary4->setAccessibleName(QStringLiteral("Cover"));

    rtdiary = new JournalEditor(this);
    rtdiary->setGeometry(editorPlace);
    rtdiary->setFont(TimesNewRoman(19));
    rtdiary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rtdiary->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    rtdiary->setTabChangesFocus(false);
    rtdiary->setAccessibleName(QStringLiteral("Journal page"));

    rtprint = new QTextEdit(this);
    // The print copy keeps the editor's size but lies outside the window and is hidden, so it
    // never shows.
    rtprint->setGeometry(QRect(QPoint(-1000, -1000), editorPlace.size()));
    rtprint->setAcceptRichText(false);
    rtprint->setTabChangesFocus(false);
    rtprint->hide();

    Label2 = Label(this, QStringLiteral("Label2"), QRect(13, 382, 341, 20));
    label4 = Label(this, QStringLiteral("Progress..."), QRect(420, 382, 90, 20));
    pbread = new QProgressBar(this);
    pbread->setGeometry(513, 381, 150, 22);
    pbread->setRange(0, 100);
    pbread->setValue(0);
    pbread->setTextVisible(false);
    pbread->setAccessibleName(QStringLiteral("Progress"));

    panmain = Panel(this, QRect(13, 410, 650, 118));
    Panel2 = Panel(panmain, QRect(6, 6, 300, 106));
    Label5 = Label(Panel2, QStringLiteral("Label5"), QRect(10, 8, 280, 20));
    btnback = PageButton(Panel2, QStringLiteral("Page back"), ButtonGlyph::Back, QRect(10, 36, 135, 30));
    btnforward = PageButton(Panel2, QStringLiteral("Page up"), ButtonGlyph::Forward, QRect(155, 36, 135, 30));
    btnforward->setLayoutDirection(Qt::RightToLeft); // the picture stands right of the caption
    BitBtn2 = Button(Panel2, QStringLiteral("Select by page\\date"), ButtonGlyph::Select, QRect(10, 72, 280, 28));
    btnback->setEnabled(false);
    btnforward->setEnabled(false);
    BitBtn2->setEnabled(false);

    btnread = Button(panmain, QStringLiteral("Read"), ButtonGlyph::Read, QRect(322, 6, 150, 32));
    btnwrite = Button(panmain, QStringLiteral("Write"), ButtonGlyph::Write, QRect(322, 43, 150, 32));
    BtnSave = Button(panmain, QStringLiteral("Save"), ButtonGlyph::Save, QRect(322, 80, 150, 32));
    BtnSave->setEnabled(false);
    BitBtn1 = Button(panmain, QStringLiteral("Print page"), ButtonGlyph::Print, QRect(484, 6, 158, 32));
    BitBtn3 = Button(panmain, QStringLiteral("About"), ButtonGlyph::About, QRect(484, 43, 158, 32));
    btnclose = Button(panmain, QStringLiteral("&Close"), ButtonGlyph::Close, QRect(484, 80, 158, 32));

    // The timer runs from construction with a three-minute interval; RestartAutosave starts the
    // count over.
    Timer1 = new QTimer(this);
    Timer1->setInterval(AutosaveInterval);
    Timer1->start();
}

void Tfmjournal::ConnectHandlers()
{
    connect(btnback, &QToolButton::clicked, this, &Tfmjournal::btnbackClick);
    connect(btnforward, &QToolButton::clicked, this, &Tfmjournal::btnforwardClick);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfmjournal::BitBtn2Click);
    connect(btnread, &QPushButton::clicked, this, &Tfmjournal::btnreadClick);
    connect(btnwrite, &QPushButton::clicked, this, &Tfmjournal::btnwriteClick);
    connect(BtnSave, &QPushButton::clicked, this, &Tfmjournal::BtnSaveClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfmjournal::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfmjournal::BitBtn3Click);
    connect(btnclose, &QPushButton::clicked, this, &QWidget::close);
    connect(Timer1, &QTimer::timeout, this, &Tfmjournal::Timer1Timer);
    connect(rtdiary, &JournalEditor::edited, this, &Tfmjournal::EntryEdited);
    // The filter lets eventFilter see the editor's keys before the editor does.
    rtdiary->installEventFilter(this);
}

void Tfmjournal::FormCreate()
{
    rtdiary->setReadOnly(false);
    rtdiary->ShowText(QString());
    RegisterInSuite(QStringLiteral("Quillory"), QStringLiteral("1.3.4"),
                    QStringLiteral("An easy to use personal journal program"), true, true, false, true);
}

void Tfmjournal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs only on the first showing, not again after the window is minimized and
    // restored.
    if (!shownOnce) {
        shownOnce = true;
        FormShow();
    }
}

// Closing the main window ends the program. While the window is busy the
// request waits, so the running pass finishes and FormClose sees a whole text.
void Tfmjournal::closeEvent(QCloseEvent *event)
{
    // The ignored close is not lost: the flag makes RunWaitingRequests close again once the window
    // is no longer busy.
    if (Busy()) {
        closeWaiting = true;
        event->ignore();
        return;
    }
    FormClose();
    // The timer is stopped and any waiting tick dropped, so no autosave runs after FormClose.
    Timer1->stop();
    tickWaiting = false;
    closeWaiting = false; // a close asked for during FormClose's own save is this one
    event->accept();
    EndProgram();
}

// Keys reach rtdiaryKeyPress first. During a cipher pass they wait, so the
// text being transformed cannot change under it.
bool Tfmjournal::eventFilter(QObject *watched, QEvent *event)
{
    // Input-method events are held during a pass too, but only key presses go through
    // rtdiaryKeyPress.
    if (watched == rtdiary && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)) {
        if (passRunning) {
            // The event is cloned because Qt owns and discards the original once delivery ends;
            // returning true keeps it from the editor for now.
            waitingInput.emplace_back(event->clone());
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            return !rtdiaryKeyPress(static_cast<QKeyEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

// Busy covers both the span between BeginBusy and EndBusy and a running cipher pass.
bool Tfmjournal::Busy() const { return busyDepth > 0 || passRunning; }

void Tfmjournal::BeginBusy()
{
    // The depth lets busy spans nest. Each BeginBusy also pushes one override cursor, which its
    // EndBusy pops.
    ++busyDepth;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    panmain->setEnabled(false);
    Panel2->setEnabled(false);
    // Pending events run and the window is repainted, so the disabled panels and the wait cursor
    // appear before the long work starts.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    repaint();
}

void Tfmjournal::EndBusy()
{
    // Only the outermost EndBusy enables the panels again. After two BeginBusy calls the depth is
    // 2, so the first EndBusy leaves them disabled and the second, seeing 1, enables them.
    if (busyDepth == 1) {
        panmain->setEnabled(true);
        Panel2->setEnabled(true);
    }
    QCoreApplication::processEvents();
    QGuiApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
    repaint();
    // The depth drops only after the processEvents calls, so a tick or close arriving during them
    // still counts as busy and waits; RunWaitingRequests then hands it on.
    --busyDepth;
    RunWaitingRequests();
}

void Tfmjournal::RestartAutosave()
{
    // Stopping and starting restarts the full three-minute interval.
    Timer1->stop();
    Timer1->start();
}

QByteArray Tfmjournal::TransformText(const QByteArray &text)
{
    // Passes never nest, because everything that could start one is held while one runs.
    Q_ASSERT(!passRunning); // ticks, keys and closes wait while a pass runs
    passRunning = true;
    // The editor's read-only state is restored afterwards, since in read mode it was already
    // read-only.
    const bool editorWasReadOnly = rtdiary->isReadOnly();
    rtdiary->setReadOnly(true); // no paste, drop or cut meanwhile either

    // The bar starts at 1, gains one step each time the pass lets events run, is filled to the
    // maximum at the end, then reset to 0.
    const int maximum = PassProgressMaximum(int(text.size()));
    pbread->setRange(0, maximum);
    pbread->setValue(1);
    // Events run inside the pass, so keys typed now reach eventFilter while passRunning is true
    // and are held.
    const QByteArray result = TransformWholeText(theCipher(), text, [this] {
        QCoreApplication::processEvents();
        pbread->setValue(pbread->value() + 1);
    });
    pbread->setValue(maximum);
    pbread->setValue(0);

    rtdiary->setReadOnly(editorWasReadOnly);
    // passRunning is cleared before RunWaitingRequests, so the held keys are replayed at once,
    // into the text the pass produced.
    passRunning = false;
    RunWaitingRequests();
    return result;
}

// Hands on what waited: keys as soon as the pass is over, so they reach the
// text they were typed into; a tick or a close once the window is no longer
// busy, after the running handler has finished.
void Tfmjournal::RunWaitingRequests()
{
    if (!passRunning) {
        // The queue is moved into a local vector and then cleared, so keys held while the replay
        // runs go into a fresh, valid vector.
        const std::vector<std::unique_ptr<QEvent>> input = std::move(waitingInput);
        waitingInput.clear();
        for (const std::unique_ptr<QEvent> &event : input)
            QCoreApplication::sendEvent(rtdiary, event.get());
    }
    // Nothing is queued while the window is still busy; the next EndBusy or pass end comes back
    // here.
    if (Busy() || !(tickWaiting || closeWaiting))
        return;
    // The queued call runs after the current handler has returned to the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (Busy()) // the next EndBusy hands it on again
                return;
            // A waiting close is taken before a waiting tick, and the close itself drops the tick
            // in closeEvent.
            if (closeWaiting) {
                closeWaiting = false;
                close();
            } else if (tickWaiting) {
                tickWaiting = false;
                Timer1Timer();
            }
        },
        Qt::QueuedConnection);
}
