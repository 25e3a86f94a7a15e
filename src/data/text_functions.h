#pragma once
// Small text and path helpers shared by the data files and the windows.

#include <QByteArray>
#include <QString>

// Appends the path separator unless the path is empty or already ends with one.
QString AddBackslash(const QString &path);
QString LeftText(const QString &text, int n);  // first n characters
QString RightText(const QString &text, int n); // last n characters
// Letters A to Z lowered, every other character kept: how names and folder
// paths are compared where only ASCII case is ignored.
QString FoldAsciiCase(const QString &text);
// 1-based position of `part` in `text`, ASCII letters compared without case; 0 when absent.
int PosNoCase(const QString &part, const QString &text);

// Everything up to and including the last "/"; empty when there is none.
QString FolderPart(const QString &path);

// A field is blank when it holds no character above code 32.
bool IsBlank(const QString &text);
bool IsBlank(const QByteArray &text);
