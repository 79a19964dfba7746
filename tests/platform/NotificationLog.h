// The notifications of native controls as text lines, in the order they arrive, so that the
// same scenario reads alike on both backends: "<component> down 53 ctrl", "<component> press s",
// "<component> mouse-up left 3,4", "<component> enter". Handlers may consume keys and
// characters, as controls do.
#pragma once

#include "platform/NativeControl.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class TNotificationLog {
public:
  // Keys whose key-down or key-up the control consumes, and characters it drops or replaces.
  QSet<quint16> ConsumedDown, ConsumedUp;
  QHash<QChar, QChar> ReplacedChars; // a character to the one typed instead (0 drops it)

  void watch(TNativeControl& control)
  {
    const QString name = control.componentName();
    auto& events = control.events();
    events.onKeyDown = [this, name](quint16& key, TShiftState shift) {
      add(name, QStringLiteral("down %1%2").arg(key, 0, 16).arg(shiftText(shift)));
      if (ConsumedDown.contains(key))
        key = 0;
    };
    events.onKeyUp = [this, name](quint16& key, TShiftState shift) {
      add(name, QStringLiteral("up %1%2").arg(key, 0, 16).arg(shiftText(shift)));
      if (ConsumedUp.contains(key))
        key = 0;
    };
    events.onKeyPress = [this, name](QChar& ch) {
      add(name,
          QStringLiteral("press ") + (ch.unicode() < 0x20 ? QStringLiteral("#%1").arg(ch.unicode()) : QString(ch)));
      if (const auto it = ReplacedChars.constFind(ch); it != ReplacedChars.cend())
        ch = *it;
    };
    events.onMouseDown = [this, name](TNativeMouseButton button, TShiftState shift, int x, int y) {
      add(name, QStringLiteral("mouse-down %1 %2,%3%4").arg(buttonText(button)).arg(x).arg(y).arg(shiftText(shift)));
    };
    events.onMouseUp = [this, name](TNativeMouseButton button, TShiftState shift, int x, int y) {
      add(name, QStringLiteral("mouse-up %1 %2,%3%4").arg(buttonText(button)).arg(x).arg(y).arg(shiftText(shift)));
    };
    events.onClick = [this, name] { add(name, QStringLiteral("click")); };
    events.onChange = [this, name] { add(name, QStringLiteral("change")); };
    events.onEnter = [this, name] { add(name, QStringLiteral("enter")); };
    events.onExit = [this, name] { add(name, QStringLiteral("exit")); };
  }

  QString text() const { return fLines.join(u'\n'); }
  void clear() { fLines.clear(); }

private:
  static QString shiftText(TShiftState shift)
  {
    static constexpr std::pair<TShiftState, const char16_t*> kNames[] = {
        {kShiftShift, u"shift"},
        {kShiftCtrl, u"ctrl"},
        {kShiftAlt, u"alt"},
        {kShiftLeft, u"left"},
        {kShiftRight, u"right"},
        {kShiftMiddle, u"middle"},
        {kShiftDouble, u"double"},
    };
    QString text;
    for (const auto& [bit, word] : kNames)
      if (shift & bit)
        text += u' ' + QString::fromUtf16(word);
    return text;
  }
  static QString buttonText(TNativeMouseButton button)
  {
    switch (button) {
    case TNativeMouseButton::Left: return QStringLiteral("left");
    case TNativeMouseButton::Right: return QStringLiteral("right");
    case TNativeMouseButton::Middle: return QStringLiteral("middle");
    }
    return {};
  }
  void add(const QString& name, const QString& line) { fLines << name + u' ' + line; }

  QStringList fLines;
};
