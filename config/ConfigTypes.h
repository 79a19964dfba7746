// Shared declarations of the parameter model: parameter kinds, synchronisation modes, the
// event types of parameters and sets, and the name rule of sections and parameters.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>

class TObject;
class TConfigParam;

// The kinds of parameters. The numbers are fixed: scripts see them and code compares them.
enum class TConfigParamType : quint8 {
  cpBool,   // a Boolean
  cpInt,    // a signed 32-bit integer
  cpUint,   // an unsigned 32-bit integer
  cpInt64,  // a signed 64-bit integer
  cpUInt64, // an unsigned 64-bit integer
  cpFloat,  // a double
  cpStr,    // a text
  cpUStr,   // a text of any characters (travels as Base64)
  cpDynArr, // an array of values
  cpPlayer, // a player's position in the game room's player list + 1; 0 = none
  cpCard,   // a card's global index + 1 in the bound card data; 0 = none
  cpExData, // the state array of a game data item; the parameter's object is that item
  cpEnum,   // a 0-based index into the enum names
  cpSet,    // a bit set over the enum names (bit i stands for name i)
  cpSquare, // a board square's global index + 1; 0 = none
  cpDice,   // a die's global index + 1; 0 = none
};

// Which directions a parameter travels in the term text. hsDeveloper: written only while a
// room configuration applies server data (apply mode 2).
using TParamSynchModes = quint8;
inline constexpr TParamSynchModes hsDeveloper = 1;
inline constexpr TParamSynchModes hsSerialize = 2;
inline constexpr TParamSynchModes hsUnserialize = 4;
inline constexpr TParamSynchModes kBothWays = hsSerialize | hsUnserialize;

// Whether values of the kind stand in double quotes in term texts.
constexpr bool isQuotedParamType(TConfigParamType type) noexcept
{
  return type == TConfigParamType::cpStr || type == TConfigParamType::cpUStr || type == TConfigParamType::cpDynArr
         || type == TConfigParamType::cpExData;
}

// Whether the kind holds an array of values (compared and written as list texts).
constexpr bool isArrayParamType(TConfigParamType type) noexcept
{
  return type == TConfigParamType::cpDynArr || type == TConfigParamType::cpExData;
}

// Whether the kind keeps a list of enum names.
constexpr bool hasEnumNames(TConfigParamType type) noexcept
{
  return type == TConfigParamType::cpEnum || type == TConfigParamType::cpSet;
}

// Whether the kind binds a game data object (cards, dice, squares, data items).
constexpr bool isGameDataParamType(TConfigParamType type) noexcept
{
  return type == TConfigParamType::cpCard || type == TConfigParamType::cpExData || type == TConfigParamType::cpSquare
         || type == TConfigParamType::cpDice;
}

// A notification with its sender, held by parameters and sets. (Named apart from the
// interpreter's TNotifyEvent slot: one program links both, and two classes of one name would
// merge their inline members.) `key` identifies the handler's code, so that setting the
// same handler again can be recognised (null: every handler counts as a new one).
class TConfigNotifyEvent {
public:
  TConfigNotifyEvent() = default;
  TConfigNotifyEvent(std::function<void(TObject*)> handler, const void* key = nullptr)
      : fHandler(std::move(handler)), fKey(key)
  {}
  explicit operator bool() const noexcept { return bool(fHandler); }
  void operator()(TObject* sender) const { fHandler(sender); }
  bool sameHandler(const TConfigNotifyEvent& other) const noexcept
  {
    return fKey ? fKey == other.fKey : !fHandler && !other.fHandler;
  }

private:
  std::function<void(TObject*)> fHandler;
  const void* fKey = nullptr;
};

// The set's change query: sets aAllow (false on entry) to accept a change of aParam.
using TParamChangeQueryEvent = std::function<void(TConfigParam* aParam, bool& aAllow)>;

// The stored form of a section or parameter name: trimmed (characters up to U+0020) and
// lower-cased. Every lookup applies it to the asked name.
QString configName(QStringView name);
