/*
 * Case folding limited to the ASCII letters, path separator helpers, bounded substrings and blank
 * tests that the data and window code share; every function here is independent and keeps no
 * state.
 */
#include "data/text_functions.h"

QString FoldAsciiCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return result;
}

QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString LeftText(const QString &text, int n)
{
    // QString::left and right return the whole string for a negative count, so a count of zero or
    // less is caught first and gives an empty string.
    return n <= 0 ? QString() : text.left(n);
}

QString RightText(const QString &text, int n)
{
    return n <= 0 ? QString() : text.right(n);
}

int PosNoCase(const QString &part, const QString &text)
{
    if (part.isEmpty())
        return 0;
    // indexOf gives -1 when absent, so adding 1 yields 0 then and a 1-based position otherwise;
    // "b" in "ABC" folds to index 1 and returns 2.
    return int(FoldAsciiCase(text).indexOf(FoldAsciiCase(part))) + 1;
}

bool IsBlank(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

bool IsBlank(const QByteArray &text)
{
    for (char c : text)
        if (uchar(c) > 32)
            return false;
    return true;
}

// lastIndexOf gives -1 when there is no slash, so left(0) is empty; "/a/b.txt" gives "/a/".
QString FolderPart(const QString &path) { return path.left(path.lastIndexOf(u'/') + 1); }
