/*
 * Shows each message as a modal box over the active window, with only an OK button, and a warning
 * or critical icon for warnings and errors.
 */
#include "forms/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxSink::show(const Message &message)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (message.kind == MessageKind::Warning)
        icon = QMessageBox::Warning;
    else if (message.kind == MessageKind::Error)
        icon = QMessageBox::Critical;
    QMessageBox box(icon, message.title, message.text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
