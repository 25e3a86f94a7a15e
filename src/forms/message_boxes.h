#pragma once
// The message sink of the real program: modal message boxes.

#include "lib/messages.h"

class MessageBoxSink : public MessageSink {
public:
    void show(const Message &message) override;
};
