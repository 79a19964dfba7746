// Global hot keys for tests: registrations are recorded and the test presses them.
#pragma once

#include "platform/GlobalHotKeys.h"

#include <map>
#include <utility>

class THeadlessHotKeys : public TGlobalHotKeys {
public:
  bool registerHotKey(quint16 id, quint32 modifiers, quint32 virtualKey) override
  {
    if (fRefusing)
      return false;
    fKeys[id] = {modifiers, virtualKey};
    return true;
  }
  void unregisterHotKey(quint16 id) override { fKeys.erase(id); }
  void setHandler(std::function<void(quint16)> handler) override { fHandler = std::move(handler); }

  // What the desktop does when the user presses a registered key; an unknown id is dropped.
  void press(quint16 id) const
  {
    if (fKeys.count(id) && fHandler)
      fHandler(id);
  }
  const std::map<quint16, std::pair<quint32, quint32>>& keys() const { return fKeys; }
  // A desktop that refuses every registration from now on (another program holds the keys,
  // or the desktop offers no global keys).
  void refuseRegistrations(bool refuse) { fRefusing = refuse; }

private:
  std::map<quint16, std::pair<quint32, quint32>> fKeys;
  std::function<void(quint16)> fHandler;
  bool fRefusing = false;
};
