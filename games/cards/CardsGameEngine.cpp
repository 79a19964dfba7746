// The card game engine: creation, pictures, captions, the set submenu and the set change.
#include "games/cards/CardsGameEngine.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/cards/Card.h"
#include "games/cards/CardSounds.h"
#include "games/cards/CardWord.h"
#include "games/cards/CardsExData.h"
#include "lang/CustomLang.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "screens/gui/GuiInterf.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The set a script-made engine, or a program without general settings, names.
constexpr QStringView kDefaultSet = u"port";
// Card values count from 0, ace 0 to king 12, so the joker's 13 is also the last index of
// kValueKeys.
constexpr qint32 kJoker = 13;
constexpr qint32 kLastSuit = 3;

// Indexed directly by card value, so the order must stay and each value up to kJoker needs an
// entry.
const QString kValueKeys[] = {u"card_value_ace"_s,
                              u"card_value_two"_s,
                              u"card_value_three"_s,
                              u"card_value_four"_s,
                              u"card_value_five"_s,
                              u"card_value_six"_s,
                              u"card_value_seven"_s,
                              u"card_value_eight"_s,
                              u"card_value_nine"_s,
                              u"card_value_ten"_s,
                              u"card_value_jack"_s,
                              u"card_value_queen"_s,
                              u"card_value_king"_s,
                              u"card_value_joker"_s};
// Indexed by suit, in the same order as the letters "scdh" in PictureName; a change to one needs
// the other.
const QString kSuitKeys[] = {u"card_suit_spade"_s, u"card_suit_club"_s, u"card_suit_diamond"_s, u"card_suit_heart"_s};

// Gives nullptr when the settings, the section or the parameter is absent, so each caller has to
// test the result.
TConfigParam* setSetting()
{
  TConfigSection* games = Conf ? Conf->findSection(u"games") : nullptr;
  return games ? games->find(TCardsGameEngine::kSetSetting) : nullptr;
}

QString backName(const QString& aSet)
{
  return u"cards/"_s + aSet + u"/back1.png"_s;
}

} // namespace

TCardsGameEngine::TCardsGameEngine() : TCustomGameEngine(nullptr), fSetName(kDefaultSet.toString()) {}

TCardsGameEngine::TCardsGameEngine(TCardsExDataItem* aItem,
                                   const QList<TCardsExDataItem::TSetElement>& aSet,
                                   quint8 aCount)
    : TCustomGameEngine(aItem)
{
  // 1.-2. The deck; its errors leave the engine unbuilt and propagate.
  aItem->AddSet(aSet, aCount);
  TCardsExData* cards = data();
  // 3.
  if (cards)
    cards->copyEngine(this, aItem);
  // 4.
  if (auto* table = dynamic_cast<TPanel*>(screen()))
    table->SetbackgroundColor(kTableColor);
  // 5.-7.
  const TConfigParam* setting = setSetting();
  // The setting holds a position in SetNames, not a name. Without it, -1 fails the range test
  // below and the default set is taken.
  const qint32 chosen = setting ? varToInteger(setting->GetValue()) : -1;
  const QStringList names = SetNames();
  fSetName = chosen >= 0 && chosen < names.size() ? names[chosen] : kDefaultSet.toString();
  buildMenu();
  // Without card data screen() is null as well, so the table colour and menu steps above did
  // nothing.
  if (!cards)
    return;
  // Media already attached to the data stays in place; this engine fills only an empty slot.
  if (!cards->Media())
    cards->SetMedia(this);
  // 8.-9. A missing back keeps the card size (the store logs the name).
  cards->cardBackName = backName(fSetName);
  if (TImageManager* store = images())
    if (const TBitMapImage* back = store->Find(cards->cardBackName)) {
      cards->CardWidthPx = back->Width();
      cards->CardHeightPx = back->Height();
    }
}

TCardsGameEngine::~TCardsGameEngine()
{
  // After Over this finds no menu and does nothing, so both may run.
  deleteMenu();
  // Several engines can meet on one data, so the media is cleared only when it is this engine;
  // another one's stays attached.
  if (TCardsExData* cards = data(); cards && cards->Media() == this)
    cards->SetMedia(nullptr);
}

// The root of the lookups: screen() and images() build on it, so an engine without an item gets
// nullptr from all three.
TCardsExData* TCardsGameEngine::data() const
{
  const auto* item = dynamic_cast<const TCardsExDataItem*>(Owner());
  return item ? item->CardsOwner() : nullptr;
}

TCustomInterf* TCardsGameEngine::screen() const
{
  const TCardsExData* cards = data();
  return cards ? cards->OwnerScreen() : nullptr;
}

TImageManager* TCardsGameEngine::images() const
{
  auto* gui = dynamic_cast<TGuiInterf*>(screen());
  return gui ? &gui->Image() : nullptr;
}

// The order matters beyond the menu, since the saved setting is a position in this list.
QStringList TCardsGameEngine::SetNames()
{
  const TConfigParam* setting = setSetting();
  return setting ? setting->Enums() : QStringList{kDefaultSet.toString()};
}

QString TCardsGameEngine::PictureName(const QString& aSet, qint32 aValue, qint32 aSuit)
{
  static constexpr char16_t kLetters[] = u"scdh";
  const QString folder = u"cards/"_s + aSet + u'/';
  // Jokers have two pictures, chosen by whether the suit is even or odd: suits 0 and 2 give
  // "01joker.png", 1 and 3 give "02joker.png".
  if (aValue == kJoker)
    return folder + u"0%1joker.png"_s.arg(aSuit % 2 + 1);
  const QString letter = aSuit >= 0 && aSuit <= kLastSuit ? QString(QChar(kLetters[aSuit])) : QString();
  // File numbers start at 1 and have two digits: value 0 with suit 0 gives "01s.png", value 12
  // with suit 3 gives "13h.png". A suit out of range leaves the letter out.
  return folder + QString::number(aValue + 1).rightJustified(2, u'0') + letter + u".png"_s;
}

TMenuItemList* TCardsGameEngine::SetMenu() const
{
  return dynamic_cast<TMenuItemList*>(fSetMenu.object());
}

void TCardsGameEngine::buildMenu()
{
  auto* gui = dynamic_cast<TGuiInterf*>(screen());
  auto* top = gui ? dynamic_cast<TMenuItemList*>(gui->Menu()) : nullptr;
  if (!top)
    return;
  TMenuItemList* list = top->addList(kMenuName.toString());
  fSetMenu.reset(list);
  for (const QString& name : SetNames()) {
    TMenuItem* item = list->addItem(name, QString(), false, false);
    // The mark comes from fSetName, so the constructor must settle the name before it calls
    // buildMenu.
    if (name == fSetName)
      item->SetChecked(true);
    // The click runs later on the main loop: an engine gone by then does nothing.
    item->ProgramClick = TConfigNotifyEvent([engine = TLiveRef<TCardsGameEngine>(this)](TObject* sender) {
      const auto* clicked = dynamic_cast<const TMenuItem*>(sender);
      if (TCardsGameEngine* live = engine.get(); live && clicked)
        live->setSetOfCards(clicked->Name());
    });
  }
}

void TCardsGameEngine::deleteMenu()
{
  if (TMenuItemList* list = SetMenu())
    static_cast<TCustomMenuItem*>(list)->Delete();
  // Emptying the reference makes a repeated call harmless.
  fSetMenu.reset(nullptr);
}

void TCardsGameEngine::Over()
{
  deleteMenu();
  TCustomGameEngine::Over();
}

void TCardsGameEngine::setSetOfCards(const QString& aName)
{
  // 1.-2.
  if (aName == fSetName)
    return;
  // The name is checked before anything changes, so the exception leaves the set name, the setting
  // and the pictures as they were.
  const QStringList names = SetNames();
  const qint32 position = qint32(names.indexOf(aName));
  if (position < 0)
    throw Exception(u"TCardsGameEngine.SetOfCardInDecks: Invalid value \"%1\"!"_s.arg(aName));
  // 3.
  fSetName = aName;
  // Stores the position, the form the constructor reads back. A setting was found, so Conf is not
  // null when it is saved.
  if (TConfigParam* setting = setSetting()) {
    setting->SetValue(TVariant(position));
    TSettingsFile::Save(*Conf);
  }
  // 4.
  if (TImageManager* store = images())
    store->Clear();
  // Face-down cards take their picture name from the data, not from fSetName, so this must follow
  // the set as well.
  if (TCardsExData* cards = data())
    cards->cardBackName = backName(aName);
  // Comes last, so that the new set name, saved position and back name are in place when the
  // screen restarts, and no member is used afterwards.
  if (TCustomInterf* owner = screen())
    owner->Restart();
}

TBitMapImage* TCardsGameEngine::elementImage(TObject* aElement)
{
  const auto* card = dynamic_cast<const TCard*>(aElement);
  const TCardsExData* cards = data();
  TImageManager* store = images();
  if (!card || !cards || !store)
    return nullptr;
  // Only a defined card has its value and suit put into a picture name; the others share the
  // data's back picture.
  const QString name = card->GetDefined() ? PictureName(fSetName, card->Value(), card->Suit()) : cards->cardBackName;
  return store->Find(name);
}

// Like the other three sound methods, stays silent when the engine has no card data.
void TCardsGameEngine::SoundCardPickPlay()
{
  if (const TCardsExData* cards = data())
    PlayCardSound(*cards, TCardSound::Pick);
}

void TCardsGameEngine::SoundCardTurnPlay()
{
  if (const TCardsExData* cards = data())
    PlayCardSound(*cards, TCardSound::Turn);
}

void TCardsGameEngine::SoundCardThrewPlay()
{
  if (const TCardsExData* cards = data())
    PlayCardSound(*cards, TCardSound::Threw);
}

void TCardsGameEngine::SoundCardMovePlay()
{
  if (const TCardsExData* cards = data())
    PlayCardSound(*cards, TCardSound::Move);
}

QString TCardsGameEngine::cardCaption(const TCard& aCard, quint8 aGender) const
{
  const TCustomInterf* owner = screen();
  TCustomLang* lang = owner ? owner->Lang() : nullptr;
  // Without a language the key itself is the text, so an ace of hearts reads "card_value_ace
  // card_suit_heart".
  const auto text = [&](const QString& key) { return lang ? lang->get(key, qint8(aGender), false) : key; };
  const qint32 value = aCard.Value();
  const qint32 suit = aCard.Suit();
  // 1.
  QString caption = value >= 0 && value <= kJoker ? text(kValueKeys[value]) : QString();
  // 2.
  if (value != kJoker && suit >= 0 && suit <= kLastSuit) {
    // The space is added only after a value text, so a caption with just a suit does not start
    // with a blank.
    if (!caption.isEmpty())
      caption += u' ';
    caption += text(kSuitKeys[suit]);
  }
  return caption;
}

QString TCardsGameEngine::cardCaption(const TCard& aCard, qint32 aMode, bool)
{
  if (!aCard.GetDefined()) {
    const TCustomInterf* owner = screen();
    TCustomLang* lang = owner ? owner->Lang() : nullptr;
    return lang ? lang->get(u"hidden_card"_s, qint8(aMode), false) : u"hidden_card"_s;
  }
  // aMode serves as the gender form. The narrowing keeps small negative values: -1 becomes 255
  // here and -1 again in the qint8 cast of the other overload.
  return cardCaption(aCard, quint8(aMode));
}

// Compares object identity, not value and suit, so equal cards from a deck of several sets are
// selected separately. A reference to a freed card is null and matches nothing.
bool TCardsGameEngine::isSelected(const TCard& aCard) const
{
  return std::any_of(
      fSelected.begin(), fSelected.end(), [&](const TLiveRef<TObject>& ref) { return ref.object() == &aCard; });
}

void TCardsGameEngine::toggleSelected(TCard& aCard)
{
  // Drops the references of freed cards first, so the list does not grow with dead entries.
  std::erase_if(fSelected, [](const TLiveRef<TObject>& ref) { return ref.object() == nullptr; });
  // A card found is removed and one not found is added, so each card is listed at most once and
  // two calls restore the earlier state.
  const auto found = std::find_if(
      fSelected.begin(), fSelected.end(), [&](const TLiveRef<TObject>& ref) { return ref.object() == &aCard; });
  if (found != fSelected.end())
    fSelected.erase(found);
  else
    fSelected.emplace_back(&aCard);
}
