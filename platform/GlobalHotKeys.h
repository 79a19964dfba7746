// Global hot keys: key combinations that reach the program whichever window has the focus.
// Keys are Windows virtual-key codes and the modifiers the Windows bits, as scripts know
// them; each registration carries the identifier that the key reports.
#pragma once

#include <QtGlobal>

#include <functional>

class TGlobalHotKeys {
public:
  // Modifier bits of a registration.
  static constexpr quint32 kModAlt = 0x1;
  static constexpr quint32 kModControl = 0x2;
  static constexpr quint32 kModShift = 0x4;
  static constexpr quint32 kModWin = 0x8;

  virtual ~TGlobalHotKeys();
  // Registers the combination under `id` (a second registration of an id replaces the
  // first). False, with a log line, when the desktop refuses it or has no global keys.
  virtual bool registerHotKey(quint16 id, quint32 modifiers, quint32 virtualKey) = 0;
  virtual void unregisterHotKey(quint16 id) = 0;
  // Runs on the main thread with the id of each hot key pressed.
  virtual void setHandler(std::function<void(quint16 id)> handler) = 0;
};
