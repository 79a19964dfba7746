// TDiceExPanel, the panel that shows one row of dice: one die control (DiceExItem.h) per die the
// row has when the panel is made, walked with the arrow keys of the game panels. Dice added to
// the row later get no control. Its caption is the language text of its name, in the plural
// form over more than one die. A click on a die silences the caption changes that follow until
// the die's selection is written again.
//
// Main thread only.
#pragma once

#include "games/CustomExPanel.h"

class TDiceExDataItem;
class THtScriptParser;
struct TClassInfo;

class TDiceExPanel : public TCustomExPanel {
public:
  // The setting the panel reads (general settings, section "games").
  static constexpr char16_t kLimitFocusSetting[] = u"limit_focused_areas";
  // The gender form of the plural caption.
  static constexpr qint8 kPluralGender = 3;

  // 1-5 of the creation: the game panel of aData (which shows it), one control per die, the
  // panel's own click to the row's onClick without a die, focusable, the plural caption.
  TDiceExPanel(TObject* aOwner, const QString& aName, TDiceExDataItem* aData);
  ~TDiceExPanel() override;

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addDiceExPanel).
  static void RegisterControlClass();

  TDiceExDataItem* Row() const;

  // --- TCustomExPanel and the toolkit ---
  // The panel stops announcing changes until a die's selection is written, then the base.
  void itemClicked(TCustomExItem* aItem) override;
  // As the card panels: never for fmDisableForAll; for fmDisableForPlayer not while
  // "limit_focused_areas" is on and the local user plays a started game and has not lost.
  bool GetFocusable() const override;
  void SetCaption(const QString& aValue) override { TCustomExPanel::SetCaption(aValue); }

  // The native click of the panel: the row's onClick without a die.
  void panelClicked();
};

// The classes TDiceExItem and TDiceExPanel, and the containers' "addDiceExPanel".
void RegisterDiceExPanelScripts(THtScriptParser* aGlobal);
