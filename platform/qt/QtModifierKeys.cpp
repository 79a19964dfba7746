// The sides of the modifier keys on the Qt desktop: see QtModifierKeys.h.
#include "platform/qt/QtModifierKeys.h"

#include "core/CHandle.h"
#include "platform/qt/XcbKeycodes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include <array>

namespace {

// X keysyms of the modifiers (X11/keysymdef.h).
constexpr quint32 kXkShiftL = 0xffe1;
constexpr quint32 kXkShiftR = 0xffe2;
constexpr quint32 kXkControlL = 0xffe3;
constexpr quint32 kXkControlR = 0xffe4;
constexpr quint32 kXkAltL = 0xffe9;
constexpr quint32 kXkAltR = 0xffea;
constexpr quint32 kXkIsoLevel3Shift = 0xfe03; // AltGr

struct TSideKeysym {
  quint32 Keysym;
  TModifierSide Side;
};
// Right Alt has two entries, so a search by side must go through the whole table, while a search
// by keysym can stop at its first match.
constexpr std::array<TSideKeysym, 7> kSideKeysyms{{
    {kXkAltL, TModifierSide::LeftAlt},
    {kXkAltR, TModifierSide::RightAlt},
    {kXkIsoLevel3Shift, TModifierSide::RightAlt},
    {kXkControlL, TModifierSide::LeftCtrl},
    {kXkControlR, TModifierSide::RightCtrl},
    {kXkShiftL, TModifierSide::LeftShift},
    {kXkShiftR, TModifierSide::RightShift},
}};

// Follows the application's key events into the tracker; forgets them when a window of the
// application is deactivated.
class TKeyEventFollower : public QObject {
public:
  explicit TKeyEventFollower(TModifierKeyTracker& tracker) : fTracker(tracker) { qGuiApp->installEventFilter(this); }
  ~TKeyEventFollower() override
  {
    // qGuiApp is null once the application object is gone, and there is no filter left to remove
    // then.
    if (qGuiApp)
      qGuiApp->removeEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      TModifierSide side;
      // Keysyms outside the table leave side unset, so it is read only after a true result.
      if (modifierSideOfKeysym(key->nativeVirtualKey(), side))
        fTracker.keyChanged(side, event->type() == QEvent::KeyPress);
      break;
    }
    case QEvent::WindowDeactivate:
    // A key released while another window has the focus sends no release here; without this it
    // would count as held down from then on.
    case QEvent::ApplicationDeactivate: fTracker.forgetAll(); break;
    default: break;
    }
    // The base returns false, so the events are only watched and still reach their receivers.
    return QObject::eventFilter(watched, event);
  }

private:
  TModifierKeyTracker& fTracker;
};

// Reads the X server's key map; the key events only when there is no X connection.
class TQtModifierKeys : public TModifierKeys {
public:
  explicit TQtModifierKeys(TModifierKeyTracker& tracker) : fTracker(tracker), fFollower(tracker)
  {
    // On other platforms fConnection stays null, which makes isKeyDown() answer from the tracker.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
      return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
      fConnection = x11->connection();
  }

  bool isKeyDown(TModifierSide key) const override
  {
    if (!fConnection)
      return fTracker.isKeyDown(key);
    // Waits for the server's answer, so the state is current even for keys pressed in other
    // programs. The reply is allocated by xcb and belongs to the caller; the handle frees it.
    const TCHandle<xcb_query_keymap_reply_t, freeCMemory> map{
        xcb_query_keymap_reply(fConnection, xcb_query_keymap(fConnection), nullptr)};
    // No reply, for instance after a lost connection: what the key events told is the fallback.
    if (!map)
      return fTracker.isKeyDown(key);
    for (const TSideKeysym& entry : kSideKeysyms) {
      if (entry.Side != key)
        continue;
      // The map holds one bit per keycode, 32 bytes in all: keycode 108 is bit 4 of byte 13. A
      // keysym can sit on several keycodes, and one of them held down is enough.
      for (xcb_keycode_t code : xcbKeycodesFor(fConnection, entry.Keysym))
        if (map->keys[code / 8] & (1u << (code % 8)))
          return true;
    }
    return false;
  }

private:
  TModifierKeyTracker& fTracker;
  TKeyEventFollower fFollower;
  xcb_connection_t* fConnection = nullptr; // Qt's connection, borrowed: Qt closes it
};

} // namespace

bool modifierSideOfKeysym(quint32 keysym, TModifierSide& side)
{
  for (const TSideKeysym& entry : kSideKeysyms)
    if (entry.Keysym == keysym) {
      side = entry.Side;
      return true;
    }
  return false;
}

std::unique_ptr<TModifierKeys> createQtModifierKeys(TModifierKeyTracker& tracker)
{
  return std::make_unique<TQtModifierKeys>(tracker);
}
