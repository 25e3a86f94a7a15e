#pragma once
// Command-line options: a slash or hyphen and one letter, the value running to
// the next slash or hyphen, with the escapes %b %q %p %d %s.

#include <QString>
#include <QStringList>

// The normalised command text, built once at start-up.
QString &CommandText();
// Joins the arguments (without the program path) one blank apart and turns
// every "-x" or "/x" into "/X". Fills CommandText().
void BuildCommandText(const QStringList &arguments);
// The decoded value of an option letter; empty when absent.
QString GetOptionValue(QChar letter);
// Trims the raw value and resolves its escapes.
QString DecodeEscapes(const QString &raw);
