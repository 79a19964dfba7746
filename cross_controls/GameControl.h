// Game panels and game items answer this query: they are controls that manage the focus among
// their own parts, so the focus search of the controls never enters them (it may stop on the
// panel itself). The game classes implement it; nothing else does.
//
// Main thread only.
#pragma once

class IGameControl {
public:
  virtual ~IGameControl() = default;
};
