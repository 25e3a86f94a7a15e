#pragma once
// Small pictures for the buttons, drawn here rather than shipped as files.
// QIcon derives the greyed picture of a disabled button from the normal one.

#include <QIcon>

enum class ButtonGlyph { Ok, Cancel, About, Read, Write, Save, Print, Close, Back, Forward, Select, Key, Letter, Web };

QIcon ButtonPicture(ButtonGlyph glyph);
