#pragma once
// Texts are stored one byte per character in Windows-1252, so files read the
// same on every installation. Conversion goes through Qt's ICU codec.

#include <QByteArray>
#include <QString>

QByteArray ToAnsi(const QString &text);   // callers refuse unmappable text first
QString FromAnsi(const QByteArray &bytes); // decodes all 256 byte values

// The distinct characters of `text` that Windows-1252 cannot hold, in order of
// first appearance; empty when the whole text can be stored.
QString UnmappableCharacters(const QString &text);
