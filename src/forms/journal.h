#pragma once
// The journal window, the program's main window. In write mode its editor
// holds this run's entry, saved under the run's page name; in read mode it
// shows the saved pages one at a time, deciphered and read-only.

#include "data/entry_files.h"
#include "forms/journal_editor.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;

class Tfmjournal : public QWidget {
    Q_OBJECT
public:
    explicit Tfmjournal(QWidget *parent = nullptr);
    ~Tfmjournal() override;

    JournalEditor *rtdiary;   // the entry being written, or the page being read
    QPlainTextEdit *rtdiary4; // the cover, in front of the editor while a page is deciphered
    QString rtdiary2;         // the entry in progress, kept while pages are read
    QTextEdit *rtprint;       // hidden print copy of a page
    QProgressBar *pbread;
    QLabel *Label2; // date label
    QLabel *label4; // "Progress..."
    QLabel *Label5; // page label
    QFrame *panmain;
    QFrame *Panel2;
    QToolButton *btnback;
    QToolButton *btnforward;
    QPushButton *BitBtn2; // Select by page\date
    QPushButton *btnread;
    QPushButton *btnwrite;
    QPushButton *BtnSave;
    QPushButton *BitBtn1; // Print page
    QPushButton *BitBtn3; // About
    QPushButton *btnclose;
    QTimer *Timer1; // the autosave, three minutes after the last keystroke

    PageIndex pageIndex; // EntryCount, CurrentPage, PageStep, NewPageName
    bool SaveFromRead = false;

    void BeginBusy();
    void EndBusy();
    void RestartAutosave();
    // The whole-text pass over `text` in the direction of the cipher's
    // EncodeMode, moving pbread and letting pending events run every 1500
    // characters. The editor's text cannot change while it runs.
    QByteArray TransformText(const QByteArray &text);

    void FormCreate();
    void FormShow();
    void FormClose();
    void btnwriteClick();
    void btnreadClick();
    void BtnSaveClick();
    void Timer1Timer();
    // False when the key must not reach the editor.
    bool rtdiaryKeyPress(const QKeyEvent *key);
    void btnbackClick();
    void btnforwardClick();
    void BitBtn2Click();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void EntryEdited();
    // Enciphers the editor's text and writes this run's page file; warns and
    // records the failure when it cannot be written.
    bool WriteEntry();
    // Reads, deciphers and shows page CurrentPage; the error's message when
    // the page cannot be read.
    std::optional<QString> ShowPage();
    // Page back, Page up and a selection: ShowPage behind the cover.
    void ShowPageCovered();
    bool Busy() const;
    void RunWaitingRequests();

    bool shownOnce = false;
    // The entry kept aside while reading holds text no save has written
    // (its save failed, or keys came during that save).
    bool keptEntryUnsaved = false;
    int busyDepth = 0;
    bool passRunning = false;
    // Keys that came during a pass, and a tick or a close that came while the
    // window was busy: carried out once it no longer is.
    std::vector<std::unique_ptr<QEvent>> waitingInput;
    bool tickWaiting = false;
    bool closeWaiting = false;
};
