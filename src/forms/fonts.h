#pragma once
// The two faces the windows are laid out for, with metric-compatible stand-ins
// where they are not installed (Liberation Serif, the platform's sans serif).

#include <QFont>

QFont TimesNewRoman(int pixelHeight, bool bold = false);
QFont MsSansSerif(int pixelHeight, bool bold = false);
