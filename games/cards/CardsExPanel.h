// TCardsExPanel, the panel of one card collection (a deck, a hand, a trick, a player's seat).
// Its view mode decides what it shows: a deck item that counts the cards (vmNone, vmDeck), one
// card control per card fanned along the panel (vmList), a player's name and values (vmPlayer),
// or both (vmCombinet). The card data calls addCard and removeCard as cards join and leave; the
// panel makes and frees the card controls, hands leaving cards to the animation, keeps the focus
// on a sensible card and lays the cards out (CardLayout.h).
//
// Main thread only: the public entry points assert it.
#pragma once

#include "config/LiveRef.h"
#include "games/CustomExPanel.h"
#include "games/cards/CardLinks.h"
#include "media/AnimationGame.h"

#include <QSize>

#include <array>

class TCard;
class TCardsExDataItem;
class TCardsExItem;
class TConfigParam;
class TPlayer;
struct TClassInfo;

// What a card panel shows. ORDER MATTERS: scripts hold the numbers.
enum class TCardsExPanelViewMode : quint8 { vmNone, vmDeck, vmPlayer, vmList, vmCombinet };
inline constexpr std::array<const char16_t*, 5> kCardsExPanelViewModeNames = {
    u"vmNone", u"vmDeck", u"vmPlayer", u"vmList", u"vmCombinet"};

class TCardsExPanel : public TCustomExPanel, public ICardPanel, public IAnimationCardPanel {
public:
  // The settings the panels read (general settings, section "games").
  static constexpr char16_t kAutofocusSetting[] = u"autofocus_after_dropping_card";
  static constexpr char16_t kLimitFocusSetting[] = u"limit_focused_areas";

  // 1-7 of the creation: the base panel (attached to aData except in vmPlayer), focusable
  // unless vmNone, deck views sized to a card and its margin, a grouping.
  TCardsExPanel(TObject* aOwner, const QString& aName, TCardsExDataItem* aData, TCardsExPanelViewMode aViewMode);
  ~TCardsExPanel() override;

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addCardsExPanel).
  static void RegisterControlClass();

  TCardsExPanelViewMode viewMode() const { return fViewMode; }
  TCardsExDataItem* CardsData() const;
  TCardsExItem* DeckItem() const;
  TPlayer* Player() const;
  qint32 CardOffset() const { return fCardOffset; }
  bool isDeckView() const;
  bool isListView() const;

  // --- What the card data calls ---
  // The control that now stands for aCard (nullptr: only make sure the view has its items);
  // aFocus: it may become the focused item.
  TCardsExItem* addCard(TCard* aCard, bool aFocus);
  void removeCard(TCard* aCard);
  // The panel shows aData's cards after the player's values (vmCombinet).
  void combine(TCardsExDataItem* aData);
  // Places the card controls along the panel (list views).
  void layoutCards();

  // --- ICardPanel ---
  void addCard(TCard& aCard, bool aFocus) override { addCard(&aCard, aFocus); }
  void removeCard(TCard& aCard) override { removeCard(&aCard); }
  int ViewMode() const override { return int(fViewMode); }
  TObject* Screen() const override;
  void setFocus() override;

  // --- TCustomExPanel and the toolkit ---
  void Update(bool aStartAnimation) override;
  void itemClicked(TCustomExItem* aItem) override;
  bool GetFocusable() const override;
  // A list view places its cards anew when its box gets another size.
  bool ApplyLayout() override;
  void SetAbsoluteBounds(float aLeft, float aTop, float aWidth, float aHeight) override;

  // The native click of a list view: the data item's onClick.
  void panelClicked();

private:
  // The player panel's items, made by its first addCard.
  TCardsExItem* addPlayerItems();
  // layoutCards again when the native box's size is not the one the cards were last placed in.
  void followResize();

  TCardsExPanelViewMode fViewMode;
  TLiveRef<TObject> fDeckItem;
  TLiveRef<TObject> fPlayer;
  qint32 fCardOffset = 0;
  QSize fLaidOutSize;
};

// Registers the view mode enumeration and the card panel classes for scripts on aGlobal.
class THtScriptParser;
void RegisterCardsExPanelScripts(THtScriptParser* aGlobal);
