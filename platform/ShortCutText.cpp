// Shortcut texts: see ShortCutText.h.
#include "platform/ShortCutText.h"

#include "platform/VirtualKeys.h"

using namespace Qt::StringLiterals;

namespace {

// Turns shortcut words into texts and back. A word holds a key under kShortCutKeyMask plus one bit
// for each held key. Both directions take their key names from keyName: formatting puts the
// prefixes before the name, parsing strips them and searches for the key whose name is left.
// Changing a name therefore changes what is written and what is accepted.
struct TKeyName {
  quint16 Key;
  QStringView Name;
};

// The names the shortcut texts have always used, then US key names for the other keys that
// have one. ORDER KEY NAMES: each name appears once, so that every text parses back to its key.
constexpr TKeyName kKeyNames[] = {
    {kVkBack, u"BkSp"},
    {kVkTab, u"Tab"},
    {kVkReturn, u"Enter"},
    {kVkEscape, u"Esc"},
    {kVkSpace, u"Space"},
    {kVkPrior, u"PgUp"},
    {kVkNext, u"PgDn"},
    {kVkEnd, u"End"},
    {kVkHome, u"Home"},
    {kVkLeft, u"Left"},
    {kVkUp, u"Up"},
    {kVkRight, u"Right"},
    {kVkDown, u"Down"},
    {kVkInsert, u"Ins"},
    {kVkDelete, u"Del"},
    {kVkClear, u"Clear"},
    {kVkShift, u"Shift"},
    {kVkControl, u"Ctrl"},
    {kVkMenu, u"Alt"},
    {kVkPause, u"Pause"},
    {kVkCapital, u"Caps Lock"},
    {kVkSnapshot, u"Print Screen"},
    {kVkLWin, u"Left Windows"},
    {kVkRWin, u"Right Windows"},
    {kVkApps, u"Application"},
    {kVkMultiply, u"Num *"},
    {kVkAdd, u"Num +"},
    {kVkSubtract, u"Num -"},
    {kVkDecimal, u"Num ."},
    {kVkDivide, u"Num /"},
    {kVkNumLock, u"Num Lock"},
    {kVkScroll, u"Scroll Lock"},
    {kVkOemSemicolon, u";"},
    {kVkOemPlus, u"="},
    {kVkOemComma, u","},
    {kVkOemMinus, u"-"},
    {kVkOemPeriod, u"."},
    {kVkOemSlash, u"/"},
    {kVkOemGrave, u"`"},
    {kVkOemBracketLeft, u"["},
    {kVkOemBackslash, u"\\"},
    {kVkOemBracketRight, u"]"},
    {kVkOemQuote, u"'"},
};

// The plus sign belongs to the prefix, so the bare text "Shift" is still parsed as the key of that
// name.
struct TModifierName {
  quint16 Bit;
  QStringView Prefix;
};
// ORDER SHORTCUT PREFIXES: the order texts are written in.
constexpr TModifierName kModifierNames[] = {
    {kShortCutShift, u"Shift+"},
    {kShortCutCtrl, u"Ctrl+"},
    {kShortCutAlt, u"Alt+"},
};

} // namespace

quint16 shortCutOf(quint16 key, TShiftState shift)
{
  // Key bits outside the mask are dropped, so that they cannot pass for held keys.
  quint16 word = key & kShortCutKeyMask;
  if (shift & kShiftShift)
    word |= kShortCutShift;
  if (shift & kShiftCtrl)
    word |= kShortCutCtrl;
  if (shift & kShiftAlt)
    word |= kShortCutAlt;
  return word;
}

QString keyName(quint16 key)
{
  // These key codes equal the characters' own codes, so the key converts directly to its digit or
  // capital letter.
  if ((key >= kVk0 && key <= kVk9) || (key >= kVkA && key <= kVkZ))
    return QString(QChar(key));
  // Numbered from the start of the range: kVkF1 + 11 gives "F12".
  if (key >= kVkF1 && key <= kVkF24)
    return u"F"_s + QString::number(key - kVkF1 + 1);
  if (key >= kVkNumpad0 && key <= kVkNumpad9)
    return u"Num "_s + QString::number(key - kVkNumpad0);
  for (const TKeyName& name : kKeyNames)
    if (name.Key == key)
      return name.Name.toString();
  return {};
}

QString shortCutToText(quint16 shortCut)
{
  const QString name = keyName(shortCut & kShortCutKeyMask);
  // A key without a name gives no text at all, even with held keys, rather than a bare "Ctrl+".
  if (name.isEmpty())
    return {};
  QString text;
  // The table's order decides, so Ctrl and Shift with S always give "Shift+Ctrl+S".
  for (const TModifierName& modifier : kModifierNames)
    if (shortCut & modifier.Bit)
      text += modifier.Prefix;
  return text + name;
}

quint16 textToShortCut(QStringView text)
{
  // 1. The held keys, in any order.
  quint16 held = 0;
  // Passes repeat until one strips nothing, which allows any order: "Alt+Shift+X" loses "Alt+" in
  // the first pass and "Shift+" in the second. A repeated prefix only sets its bit again.
  for (bool found = true; found;) {
    found = false;
    for (const TModifierName& modifier : kModifierNames)
      if (text.startsWith(modifier.Prefix, Qt::CaseInsensitive)) {
        held |= modifier.Bit;
        text = text.mid(modifier.Prefix.size());
        found = true;
      }
  }
  // 2. The key, by its name.
  if (text.isEmpty())
    return 0;
  // Key 0 is skipped because 0 means no shortcut. The whole remainder must match, so "F12" is not
  // taken for "F1".
  for (quint16 key = 1; key <= kShortCutKeyMask; ++key)
    if (const QString name = keyName(key); !name.isEmpty() && text.compare(name, Qt::CaseInsensitive) == 0)
      return held | key;
  return 0;
}
