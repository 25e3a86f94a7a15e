/*
 * Sends plain messages and errors, captioned with ApplicationTitle, to the current sink. Until
 * another sink is installed, that sink prints "title: text" to standard error. Passing nullptr
 * restores it, so currentSink is never null.
 */
#include "lib/messages.h"

#include <cstdio>

namespace {

class StandardErrorSink : public MessageSink {
public:
    void show(const Message &message) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
    }
};

StandardErrorSink fallbackSink;
MessageSink *currentSink = &fallbackSink;

} // namespace

MessageSink &messageSink() { return *currentSink; }

void setMessageSink(MessageSink *sink) { currentSink = sink ? sink : &fallbackSink; }

void ShowMessage(const QString &text) { currentSink->show({MessageKind::Plain, ApplicationTitle, text}); }

void ShowError(const QString &text) { currentSink->show({MessageKind::Error, ApplicationTitle, text}); }
