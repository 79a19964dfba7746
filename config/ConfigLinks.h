// What the parameter model needs of the layers above it (users, game data, controls), as
// small interfaces those layers implement. The objects themselves are TObjects; the model
// holds them without owning them and checks that they are still alive before each use.
#pragma once

#include "config/ConfigTypes.h"

#include <QString>
#include <QtGlobal>

class TConfigManager;
class TConfigParam;
class TConfigSection;
class TObject;

// A user bound to a section (its private or public parameters).
class IConfigUser {
public:
  virtual ~IConfigUser() = default;
  // Whether this is the local user's own user object.
  virtual bool isMe() const = 0;
};

class IConfigExData;

// One item of game data: a hand of cards, a set of dice, a board, bound to one cpExData
// parameter whose value is the item's state array.
class IConfigExDataItem {
public:
  virtual ~IConfigExDataItem() = default;
  // The data the item belongs to.
  virtual IConfigExData* exData() const = 0;
  // The cpExData parameter the item is bound to (nullptr once unbound).
  virtual TConfigParam* ownParam() const = 0;
  // Its parameter is synchronised one way only / step by step.
  virtual void halfSynch() = 0;
  virtual void stepSynch() = 0;
};

// Game data (cards, dice, board): makes and drops the items bound to cpExData parameters, and
// holds the cards, dice or squares whose global indexes cpCard, cpDice and cpSquare store.
class IConfigExData {
public:
  virtual ~IConfigExData() = default;
  // Creates an item bound to aParam (with the private-data flag) and appends it to the data's
  // items. The result is a TObject the data owns.
  virtual IConfigExDataItem* Add(TConfigParam* aParam, bool aPrivateDataExists) = 0;
  // Takes the item out of the data's items and frees it.
  virtual void Remove(IConfigExDataItem* aItem) = 0;
  // The number of cards, dice or squares.
  virtual qint32 GetCount() const = 0;
};

// A control bound to a parameter: a settings-panel editor or a game data control.
class IConfigParamControl {
public:
  virtual ~IConfigParamControl() = default;
  // The parameter is going away or lets the control go: the control forgets it.
  virtual void paramReleased() = 0;
  // Whether the control shows game data and repaints after every change of its parameter.
  virtual bool isGameDataControl() const { return false; }
  virtual void Update() {}
};

// The settings panels' builder: the controls of the parameters of a set, made in a container
// of a screen through the containers' factories and bound to their parameters. The controls'
// library implements it and installs it once, before any script runs; without one nothing is
// made. Main thread only.
class IConfigPanelBuilder {
public:
  virtual ~IConfigPanelBuilder() = default;
  // Makes the parameter's control in aParent (a container), binds the two and runs the
  // parameter's OnVisualization; the control, or nullptr for a kind without one or a parent
  // that is not a container.
  virtual TObject* Visualization(TConfigParam& aParam, TObject* aParent) = 0;
  // Copies the state of the bound control back into the parameter.
  virtual void resetVisualization(TConfigParam& aParam) = 0;
  // The room settings panel of aSet in aContainer; its first control, nullptr when
  // aContainer is not a container.
  virtual TObject* ShowPanel(TConfigManager& aSet,
                             TObject* aContainer,
                             const TConfigNotifyEvent& aOnDone,
                             const TConfigNotifyEvent& aOnClose,
                             bool aHideChecked) = 0;
  // The panel of one section of aSet in aParent; its first control, nullptr when aParent is
  // not a container or the set has no such section.
  virtual TObject* Show(TConfigManager& aSet, TObject* aParent, const QString& aSection) = 0;

  // The builder in use (nullptr: none); installed by the controls' library.
  static IConfigPanelBuilder* installed() noexcept;
  static void install(IConfigPanelBuilder* aBuilder) noexcept;
};

// What the script layer keeps for one parameter (the routines scripts bound to its events,
// the list of its enum names they read). The parameter owns it and frees it with itself.
class IConfigParamScriptData {
public:
  virtual ~IConfigParamScriptData() = default;
};
