// The game data objects a screen's scripts make (custom, card, board and dice data), as the
// screens see them, and the table of their makers. The game library implements the kinds and
// registers one maker per kind at start-up; a kind nobody registered cannot be made, and its
// creation function raises "Game data class %s is not registered" with the class name.
//
// Main thread only.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class TConfigParam;
class TCustomInterf;
class TObject;

class ICustomExData {
public:
  // Run by registerParams, once per object: a room screen adds the data's parameters there.
  using TPrepareParamsEvent = std::function<void(ICustomExData& aData)>;

  virtual ~ICustomExData() = default;
  // The object scripts hold (the implementation is a TObject).
  virtual TObject& Object() = 0;
  // Trimmed and lower-cased at creation.
  virtual QString Name() const = 0;
  virtual bool Changed() const = 0;
  virtual void SetChanged(bool aValue) = 0;
  // The synchronised status parameter; nullptr when the data has none.
  virtual TConfigParam* StatusParam() const = 0;
  // Whether the data keeps private data of its own (a parameter the serving instance alone
  // holds, beside the synchronised status).
  virtual bool PrivateDataExists() const = 0;
  // Binds the data to its private parameter and to its status parameter (either may be none);
  // a room screen calls it from the prepare-parameters event.
  virtual void InitConfig(TConfigParam* aPrivateData, TConfigParam* aStatusData) = 0;
  // Whether statusExDataReset sets the status back (on at creation; dice data switch it off).
  virtual bool StatusAutoReset() const = 0;
  virtual void SetOnPrepareParams(TPrepareParamsEvent aEvent) = 0;
  // Refreshes the data's items.
  virtual void UpdateData() = 0;
  // Removes the data's items; the object stays.
  virtual void Clear() = 0;
  // Ends the game for every item.
  virtual void Over() = 0;
  // Once: marks the data initialised and changed and finishes every item.
  virtual void Done() = 0;
  // Runs the prepare-parameters event, once per object.
  virtual void registerParams() = 0;
};

// The status of a game data object that has none (the script constant exdata_status_none):
// what statusExDataReset writes, and the default of a room's "c__.e__<name>".
inline constexpr quint64 kExDataStatusNone = 0;

// The script class names of the kinds, which the makers are registered under.
inline constexpr char16_t kCustomExDataClass[] = u"TCustomExData";
inline constexpr char16_t kCardsExDataClass[] = u"TCardsExData";
inline constexpr char16_t kBoardExDataClass[] = u"TBoardExData";
inline constexpr char16_t kDiceExDataClass[] = u"TDiceExData";

// The bit widths of card data: of a card's index, value and suit.
struct TCardsBits {
  quint8 Index = 6;
  quint8 Value = 4;
  quint8 Suit = 2;
};

// Makes the data object of one kind for the screen aOwner under aName (the maker trims and
// lower-cases it); aBits is read by the card data's maker only.
using TExDataMaker =
    std::function<std::unique_ptr<ICustomExData>(TCustomInterf& aOwner, const QString& aName, const TCardsBits& aBits)>;

namespace ExDataClasses {

// Registers (or replaces) the maker of a kind.
void Register(const QString& aClassName, TExDataMaker aMaker);
void Unregister(const QString& aClassName);
// The maker registered under that name; nullptr when none.
const TExDataMaker* Find(const QString& aClassName);

} // namespace ExDataClasses

// Registers a maker for the lifetime of the scope and restores what was registered before
// (tests' stand-ins).
class TExDataClassScope {
public:
  TExDataClassScope(const QString& aClassName, TExDataMaker aMaker);
  ~TExDataClassScope();
  TExDataClassScope(const TExDataClassScope&) = delete;
  TExDataClassScope& operator=(const TExDataClassScope&) = delete;

private:
  QString fName;
  std::unique_ptr<TExDataMaker> fPrevious;
};
