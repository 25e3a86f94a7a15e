/*
 * Every way text enters the editor (key presses, input-method commits, pastes and drops) passes
 * through AcceptsInsertion, which refuses characters a page file cannot hold and insertions that
 * would push the stored length past MaxLength, and shows a message each time. Lengths are counted
 * as stored, each line break counting two, so the limit matches the CR LF file. ShowText sets
 * showingText around setPlainText, so the textChanged connection emits edited only for the user's
 * own changes.
 */
#include "forms/journal_editor.h"

#include "data/codepage.h"
#include "lib/messages.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QStringList>
#include <QTextDocument>

namespace {

// Every kind of line break becomes one "\n", which the document keeps as a
// new line and the page file as CR LF.
QString WithPlainBreaks(QString text)
{
    // CR LF must go first: if the lone-CR replacement ran first, "a\r\nb" would become "a\n\nb",
    // two breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// Each lineBreak is stored as two characters, so it adds one to the count: "ab\ncd" gives 5 + 1 =
// 6.
int StoredLengthOf(const QString &text, QChar lineBreak)
{
    return int(text.size() + text.count(lineBreak));
}

// Characters a page file cannot hold: those outside Windows-1252, and the zero
// byte, which ends a page when it is read back.
QString RefusedCharacters(const QString &text)
{
    // The zero is put at the front of the list shown to the user.
    QString refused = UnmappableCharacters(text);
    if (text.contains(QChar(0)))
        refused.prepend(QChar(0));
    return refused;
}

QString Described(const QString &characters)
{
    QStringList names;
    // Going through UCS-4 names a character outside the BMP once, not as two surrogate halves. A
    // printable character is quoted, and others become zero-padded upper-case hex, so a tab reads
    // U+0009.
    for (const char32_t c : characters.toUcs4())
        names << (QChar::isPrint(c) ? u'"' + QString::fromUcs4(&c, 1) + u'"'
                                    : QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper());
    return names.join(u' ');
}

const QString CharacterSetNote = QStringLiteral(
    "A journal page can only hold the characters of the Western European (Windows-1252) character set.");

// The text a key adds to the document, or nothing for keys that only move,
// delete or run a shortcut.
QString TextOfKey(const QKeyEvent *event)
{
    // Ctrl and Meta chords are shortcuts such as copy or undo, so they add no text even when the
    // event carries some.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    // Return and Enter carry "\r", which is not printable, so they are mapped to one break and
    // checked at a cost of two.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event->text();
    // A tab is not printable but is still stored, so it is checked like any other typed character.
    if (text.isEmpty() || !(text.at(0).isPrint() || text.at(0) == u'\t'))
        return {};
    return text;
}

} // namespace

JournalEditor::JournalEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    // A lambda keeps a program-side ShowText from counting as an edit by the user.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showingText)
            emit edited();
    });
}

QString JournalEditor::StoredText() const
{
    // Raw text keeps characters such as non-breaking spaces that toPlainText would change. Blocks
    // are joined by U+2029, which becomes CR LF here.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

// For blocks "ab" and "cd", characterCount is 2+1+2+1 = 6, and 6 - 1 + 2 - 1 = 6, the length of
// "ab\r\ncd".
int JournalEditor::StoredLength() const
{
    // characterCount() counts one separator per block plus the document's end.
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

void JournalEditor::ShowText(const QString &text)
{
    // The flag is set only for the span of setPlainText, so its textChanged emits no edited.
    showingText = true;
    setPlainText(text);
    showingText = false;
}

bool JournalEditor::AcceptsInsertion(const QString &text, bool pasted) const
{
    // Characters are checked before length, so a paste with both faults reports only the
    // characters.
    const QString refused = RefusedCharacters(text);
    if (!refused.isEmpty()) {
        ShowMessage(pasted ? QStringLiteral("Sorry, the text you pasted holds characters that cannot be saved "
                                            "in this journal: %1. Nothing was pasted. ")
                                     .arg(Described(refused)) + CharacterSetNote
                           : QStringLiteral("Sorry, %1 cannot be saved in this journal, so it was not entered. ")
                                     .arg(Described(refused)) + CharacterSetNote);
        return false;
    }
    // The selection is replaced by the insertion, so its stored length is given back. selectedText
    // marks breaks with U+2029.
    const int replaced = StoredLengthOf(textCursor().selectedText(), QChar::ParagraphSeparator);
    // The test is "greater than", so the page may reach exactly MaxLength. With 44998 stored and
    // no selection, Return (2) fits, but one more character after it is refused.
    if (StoredLength() - replaced + StoredLengthOf(text, u'\n') > MaxLength) {
        ShowMessage(pasted ? QStringLiteral("Sorry, the text you pasted does not fit on this page: a page holds "
                                            "at most %1 characters. Nothing was pasted.")
                                     .arg(MaxLength)
                           : PageFullMessage);
        return false;
    }
    return true;
}

void JournalEditor::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would put a U+2028 break inside a block. It is replayed as a plain Return, which
    // no longer matches this sequence and is checked as "\n".
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // A page knows one kind of line break only.
        QKeyEvent newLine(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        keyPressEvent(&newLine);
        return;
    }
    const QString typed = TextOfKey(event);
    // In a read-only editor, keys go straight to the base class, which still handles moving and
    // selecting.
    if (!isReadOnly() && !typed.isEmpty() && !AcceptsInsertion(typed, false))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void JournalEditor::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = WithPlainBreaks(event->commitString());
    if (!isReadOnly() && !committed.isEmpty() && !AcceptsInsertion(committed, false)) {
        // The pre-edit text and attributes are kept without the commit, so composing goes on but
        // nothing is inserted.
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&withoutCommit);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void JournalEditor::insertFromMimeData(const QMimeData *source)
{
    // Data without text, such as an image, is dropped entirely.
    if (isReadOnly() || !source->hasText())
        return;
    const QString text = WithPlainBreaks(source->text());
    if (!AcceptsInsertion(text, true))
        return;
    // A fresh object holding only the checked, normalised text makes the base class insert exactly
    // that, with no rich text or other line breaks.
    QMimeData plain;
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
}
