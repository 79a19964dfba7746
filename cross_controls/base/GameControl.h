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

// A game panel: containers refresh every game panel of their subtree (UpdateExPanels).
class IGamePanel : public IGameControl {
public:
  // Refreshes the panel from its game data; containers pass false.
  virtual void Update(bool aFlag) = 0;
};

// A game item: the card items are those a container widens (WidenCardItems).
class IGameItem : public IGameControl {
public:
  virtual bool IsCardItem() const = 0;
};
