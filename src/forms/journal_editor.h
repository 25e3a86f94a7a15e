#pragma once
// The journal window's editor: a plain-text edit that only takes what a page
// file can hold. Pages are Windows-1252 text of at most 45000 characters with
// CR LF line breaks, so characters outside that set, and pastes that would not
// fit, are refused with a message instead of being changed or cut.

#include <QPlainTextEdit>

inline const QString PageFullMessage = QStringLiteral(
    "Sorry, This page is full. If you wish to write more you must close this page and start a new one.");

class JournalEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 45000;

    explicit JournalEditor(QWidget *parent = nullptr);

    // The text as it is stored: every line break a CR LF pair.
    QString StoredText() const;
    // Length of StoredText(), each line break counting two.
    int StoredLength() const;
    // Replaces the text from the program's side (not an edit by the user).
    void ShowText(const QString &text);

signals:
    // The user changed the text (typing, pasting, dropping, cutting, undoing).
    void edited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Whether `text` may replace the selection; tells the user why not.
    bool AcceptsInsertion(const QString &text, bool pasted) const;

    bool showingText = false;
};
