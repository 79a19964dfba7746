// Global hot keys through xcb key grabs: see XcbHotKeys.h.
#include "platform/qt/XcbHotKeys.h"

#include "platform/qt/XcbKeycodes.h"

#include "core/CHandle.h"
#include "core/Log.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Lock keys change the state a press reports; a grab is made for each of their combinations
// so that Caps Lock or Num Lock being on does not hide the hot key.
constexpr quint16 kLockCombos[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The lock bits cleared from a press before it is compared with a grab. They must be the same
// locks as in kLockCombos, or a press let through by a grab would match no registration.
constexpr quint16 kLockMask = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

// A reply or error xcb hands over, to be released with free().
template <typename T> using TXcbReply = TCHandle<T, freeCMemory>;

// Each known modifier sets its own bit, so control with shift gives 0x04 | 0x01 = 0x05, and other
// bits of the argument are dropped. No lock bit ever comes out, which the comparison in
// nativeEventFilter relies on.
quint16 xcbModifiers(quint32 modifiers)
{
  quint16 mask = 0;
  if (modifiers & TGlobalHotKeys::kModAlt)
    mask |= XCB_MOD_MASK_1;
  if (modifiers & TGlobalHotKeys::kModControl)
    mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & TGlobalHotKeys::kModShift)
    mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & TGlobalHotKeys::kModWin)
    mask |= XCB_MOD_MASK_4;
  return mask;
}

// Without an X connection fConnection stays null and registerHotKey refuses everything, so an
// entry in fGrabs implies a connection and ungrab needs no check of its own.
class TXcbHotKeys : public TGlobalHotKeys, public QAbstractNativeEventFilter {
public:
  TXcbHotKeys()
  {
    // Only the xcb platform plugin has an X connection (the interface may answer elsewhere,
    // without one).
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
      return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
      return;
    fConnection = x11->connection();
    // The root is that of the first screen in the connection's setup; grabs and the filter's
    // comparison both use this one window.
    fRoot = xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data->root;
    qGuiApp->installNativeEventFilter(this);
  }
  ~TXcbHotKeys() override
  {
    // unregisterHotKey erases the entry it is given, so begin() is a new one each time and the
    // loop ends.
    while (!fGrabs.empty())
      unregisterHotKey(fGrabs.begin()->first);
    if (fConnection)
      qGuiApp->removeNativeEventFilter(this);
  }

  bool registerHotKey(quint16 id, quint32 modifiers, quint32 virtualKey) override
  {
    // The old grab goes first, since overwriting the entry would lose the keycodes needed to
    // release it. When the new registration then fails, the id is left with no hot key.
    unregisterHotKey(id);
    if (!fConnection) {
      writeLog(QStringLiteral("Global hot keys are not available on this desktop"));
      return false;
    }
    const std::vector<xcb_keycode_t> codes = xcbKeycodesFor(fConnection, keysymForVirtualKey(virtualKey));
    if (codes.empty()) {
      writeLog(QStringLiteral("No key on this keyboard for the hot key %1").arg(virtualKey));
      return false;
    }
    TGrab grab{codes, xcbModifiers(modifiers)};
    bool refused = false;
    for (xcb_keycode_t code : codes)
      for (quint16 lock : kLockCombos) {
        // The checked form lets xcb_request_check wait for the server's answer to this very
        // request, so a refusal is known here. A key found on two keycodes takes 2 x 4 = 8 grabs.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            fConnection, 1, fRoot, grab.modifiers | lock, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (const TXcbReply<xcb_generic_error_t> error{xcb_request_check(fConnection, cookie)})
          refused = true;
      }
    // One refused combination fails the whole registration, and the ones already granted are
    // released, so no half-working hot key remains.
    if (refused) {
      ungrab(grab);
      writeLog(QStringLiteral("Another program holds the hot key %1").arg(virtualKey));
      return false;
    }
    fGrabs[id] = grab;
    return true;
  }

  void unregisterHotKey(quint16 id) override
  {
    const auto it = fGrabs.find(id);
    if (it == fGrabs.end())
      return;
    ungrab(it->second);
    fGrabs.erase(it);
  }

  void setHandler(std::function<void(quint16)> handler) override { fHandler = std::move(handler); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
  {
    if (eventType != "xcb_generic_event_t")
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by a client; the type is in the lower seven.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
      return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // A grabbed press is reported on the root window; others are ordinary typing and go on to Qt.
    if (press->event != fRoot)
      return false;
    // Control with Num Lock on arrives as 0x14 and becomes 0x04, equal to the stored modifiers.
    // The 0xff drops the mouse button bits above the modifiers.
    const quint16 state = press->state & ~kLockMask & 0xff;
    for (const auto& [id, grab] : fGrabs)
      if (grab.modifiers == state
          && std::find(grab.codes.begin(), grab.codes.end(), press->detail) != grab.codes.end()) {
        // The loop is left right after the call, so the handler may itself register or unregister
        // hot keys.
        if (fHandler)
          fHandler(id);
        return true;
      }
    return false;
  }

private:
  struct TGrab {
    std::vector<xcb_keycode_t> codes;
    quint16 modifiers = 0;
  };

  void ungrab(const TGrab& grab)
  {
    for (xcb_keycode_t code : grab.codes)
      for (quint16 lock : kLockCombos)
        xcb_ungrab_key(fConnection, code, fRoot, grab.modifiers | lock);
    // xcb only queues the ungrab requests; without the flush the keys could stay grabbed until
    // something else is sent.
    xcb_flush(fConnection);
  }

  xcb_connection_t* fConnection = nullptr; // Qt's connection, borrowed: Qt closes it
  xcb_window_t fRoot = 0;
  // Holds only registrations whose every grab was granted, with the keycodes found at that time,
  // so the release matches the grab even after a keyboard layout change.
  std::map<quint16, TGrab> fGrabs;
  std::function<void(quint16)> fHandler;
};

} // namespace

std::unique_ptr<TGlobalHotKeys> createXcbHotKeys()
{
  return std::make_unique<TXcbHotKeys>();
}
