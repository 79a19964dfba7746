// The idle inhibition for tests: records each change of state.
#pragma once

#include "platform/IdleInhibitor.h"

#include <vector>

class THeadlessIdleInhibitor : public TIdleInhibitor {
public:
  void setInhibited(bool inhibited, const QString&) override
  {
    if (inhibited == fInhibited)
      return;
    fInhibited = inhibited;
    fChanges.push_back(inhibited);
  }
  bool inhibited() const override { return fInhibited; }
  // Every change, in order (true: taken, false: let go).
  const std::vector<bool>& changes() const { return fChanges; }

private:
  bool fInhibited = false;
  std::vector<bool> fChanges;
};
