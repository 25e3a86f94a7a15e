#pragma once
// The one seam through which the program shows messages. The windows install
// a sink that shows real message boxes; tests install one that records them.

#include <QString>

enum class MessageKind { Plain, Warning, Error };

struct Message {
    MessageKind kind;
    QString title; // caption: the application title for plain messages and errors
    QString text;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the message modally; returns when the user has dismissed it.
    virtual void show(const Message &message) = 0;
};

// The application title, the caption of every plain message box.
inline const QString ApplicationTitle = QStringLiteral("Quillory");

MessageSink &messageSink();
// Installs a sink (not owned); nullptr restores the default, which only
// writes to standard error until the windows install theirs.
void setMessageSink(MessageSink *sink);

// A modal message box with the application title and one OK button.
void ShowMessage(const QString &text);
// What an error that no handler catches shows: its message, with an error icon.
void ShowError(const QString &text);
