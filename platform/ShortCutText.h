// The one formatter and the one parser of shortcut texts ("Ctrl+S", "Shift+Ctrl+Alt+Del"),
// which shortcut edits, menus and scripts' shortcut calls share. A text is the held keys as
// "Shift+", "Ctrl+", "Alt+" in that order, then the key's name: "BkSp", "Tab", "Enter", "Esc",
// "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down", "Ins", "Del", a digit,
// a letter, "F1" to "F24", and other keys by their names on a US keyboard ("Num 5", ";").
//
// Any thread.
#pragma once

#include "platform/NativeControl.h"

#include <QString>
#include <QStringView>

// The shortcut word of a key and the Shift, Ctrl and Alt keys of a shift state.
quint16 shortCutOf(quint16 key, TShiftState shift);

// The key's name alone; empty for a key without a name.
QString keyName(quint16 key);

// The text of a shortcut word; empty when its key has no name.
QString shortCutToText(quint16 shortCut);

// The shortcut word of a text, ignoring letter case; 0 for a text that names no key.
quint16 textToShortCut(QStringView text);
