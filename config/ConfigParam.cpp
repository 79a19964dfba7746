// TConfigParam: the change flow, parked changes, Inc and Dec, enumerations, synchronisation
// setters and the plain display text. The term text of a parameter is in ConfigParamTerm.cpp.
#include "config/ConfigParam.h"

#include "config/ConfigError.h"
#include "config/ConfigLinks.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/GeneralSettings.h"
#include "config/ScriptWriteScope.h"
#include "config/SettingsFile.h"
#include "config/TermText.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "core/VariantList.h"
#include "core/VariantOps.h"
#include "core/VariantUtils.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Stays nullptr until setScriptFormatter stores one; formattedValue loads it once per call, so the
// pointer it tests is the pointer it calls.
std::atomic<TConfigParam::TScriptFormatter> gScriptFormatter{nullptr};
std::atomic<IConfigPanelBuilder*> gPanelBuilder{nullptr};

// A settings panel's number text: an optional sign and decimal digits, blanks around it
// allowed.
const QRegularExpression kDecimalText(u"^[+-]?[0-9]+$"_s);

// The decimal number of a text that kDecimalText accepts, saturated to the 64-bit range of
// its sign (the unsigned one for a number above the signed range).
TVariant saturatedNumber(const QString& text)
{
  bool ok = false;
  // The text already passed kDecimalText, so a failed conversion can only mean the number is
  // outside the signed range.
  const qint64 value = text.toLongLong(&ok);
  if (ok)
    return TVariant(value);
  if (text.startsWith(u'-'))
    return TVariant(std::numeric_limits<qint64>::min());
  // 9223372036854775808 is one above the signed range and still fits here; 18446744073709551616
  // does not and becomes the unsigned maximum.
  const quint64 large = text.startsWith(u'+') ? text.mid(1).toULongLong(&ok) : text.toULongLong(&ok);
  return TVariant(ok ? large : std::numeric_limits<quint64>::max());
}

// n clamped to the range of T.
template <class T> T clampedTo(const TVariant& n)
{
  using L = std::numeric_limits<T>;
  // saturatedNumber yields an unsigned variant only above the signed range. For such a number the
  // signed raw read below would give a negative value, so it needs its own branch.
  if (n.type() == varUInt64)
    return n.rawUInt() > quint64(L::max()) ? L::max() : T(n.rawUInt());
  const qint64 v = n.rawInt();
  // A quint32 target turns -5 into 0; a qint32 target turns 3000000000 into 2147483647.
  if constexpr (std::is_signed_v<T>)
    return T(std::clamp<qint64>(v, L::min(), L::max()));
  else
    return v < 0 ? T(0) : (quint64(v) > quint64(L::max()) ? L::max() : T(v));
}

// Parameters of players whose events fire before the game has really started.
const QStringList kPlayerEventsBeforeStart = {u"id"_s, u"index"_s, u"name"_s, u"gender"_s};

// The text of a value inside messages: arrays as their list text, else the escaping text form;
// an empty text shows as U+0000. A value without a text form gives ''.
QString messageText(const TVariant& value)
{
  // The callers are building an error message, so a value that cannot be written must not replace
  // that error with a conversion error of its own.
  try {
    if (!value.isArray())
      return varToStrEscaped(value, true);
    const QString text = varArrayToStr(value.items());
    return text.isEmpty() ? QString(QChar(u'\0')) : text;
  } catch (const Exception&) {
    return QString();
  }
}

// Whether two arrays write the same list text, item by item without writing it: escaping is
// one-to-one and "|" separates, so the texts are equal when the items' texts are, except
// that one empty item writes '' like no item.
bool sameListText(const TVariantDynArray& a, const TVariantDynArray& b)
{
  const auto singleEmpty = [](const TVariantDynArray& items) {
    return items.size() == 1 && varToStr(items.front()).isEmpty();
  };
  // n items write n-1 separators, so lists of different length differ, apart from the lone empty
  // item: [] equals [""], but not ["", ""], which writes "|".
  if (a.size() != b.size())
    return (a.isEmpty() && singleEmpty(b)) || (b.isEmpty() && singleEmpty(a));
  for (qsizetype i = 0; i < a.size(); ++i) {
    const TVariant& x = a[i];
    const TVariant& y = b[i];
    // Items without a text form (arrays, objects, ranges) raise in varToStr, as in the writer.
    const bool hasText = !x.isArray() && !x.isObject() && x.type() != varRange;
    // Equal items skip the conversion. Items without a text form must still reach varToStr, whose
    // exception sameValue turns into "different".
    if (hasText && x == y)
      continue;
    // Items of different types can still match here: the integer 1 and the text "1" write the
    // same.
    if (varToStr(x) != varToStr(y))
      return false;
  }
  return true;
}

} // namespace

QString configName(QStringView name)
{
  // Most names are small ASCII already and come back without a second copy.
  return lowerCase(termTrim(name).toString());
}

// The four values start equal, so reads agree whether or not the set is locked. aName is kept as
// given, without a pass through configName. The parameter registers itself in the section's member
// set; the destructor takes it out again through forgetParam.
TConfigParam::TConfigParam(TConfigSection* aOwner,
                           const QString& aName,
                           TConfigParamType aType,
                           const TVariant& aDefVal,
                           bool aLocal,
                           bool aSettings)
    : fOwner(aOwner), fName(aName), fType(aType), fValue(aDefVal), fDefVal(aDefVal), fOldVal(aDefVal), fNewVal(aDefVal),
      fLocal(aLocal), fVisible(aSettings)
{
  if (fOwner)
    fOwner->fMembers.insert(this);
}

TConfigParam::~TConfigParam()
{
  // The control is told first, while the parameter is still whole.
  if (IConfigParamControl* bound = control())
    bound->paramReleased();
  if (fType == TConfigParamType::cpExData) {
    // The item may have been unbound or bound to another parameter since; only an item that still
    // names this one is removed.
    if (auto* item = fObject.as<IConfigExDataItem>(); item && item->ownParam() == this && item->exData())
      item->exData()->Remove(item);
  }
  if (fOwner) {
    // The waiting list holds plain pointers. Leaving it here keeps processChangedEvents from
    // meeting a freed parameter.
    if (TConfigManager* set = fOwner->fOwner)
      set->forgetParam(this);
    fOwner->forgetParam(this);
  }
}

// nullptr for a parameter without a section and for a section without a set, so callers test the
// result.
TConfigManager* TConfigParam::manager() const noexcept
{
  return fOwner ? fOwner->Owner() : nullptr;
}

// param may already be freed: it is passed on as a number and not dereferenced. Callers take the
// serial before running a handler, because the address alone could by then belong to a new object.
bool TConfigParam::isAlive(const TConfigParam* param, quint64 serial) noexcept
{
  return TObject::liveObject(reinterpret_cast<quintptr>(param), serial) != nullptr;
}

IConfigParamControl* TConfigParam::control() const
{
  return fControl.as<IConfigParamControl>();
}

const TVariant& TConfigParam::GetValue() const noexcept
{
  // A parked change is visible to readers before it is applied: with 5 stored and 6 written under
  // the lock, this returns 6 while fValue stays 5 until applyParked runs.
  if (fChangeEventLater) {
    const TConfigManager* set = manager();
    if (set && set->Locked())
      return fNewVal;
  }
  return fValue;
}

// Gives any value its list form, so a single text "a" compares equal to the list ["a"] and Empty
// equals a list without items.
TVariantDynArray TConfigParam::arrayItems(const TVariant& value)
{
  if (value.isArray())
    return value.items();
  if (value.isEmpty())
    return {};
  return {value};
}

bool TConfigParam::sameValue(const TVariant& a, const TVariant& b) const
{
  try {
    if (isArrayParamType(fType)) {
      if (a == b) // the same representation writes the same list text
        return true;
      return sameListText(arrayItems(a), arrayItems(b));
    }
    // Empty and Null each match only themselves; settling them here keeps varEqual from converting
    // them to a zero or an empty text.
    if (a.isEmpty() || b.isEmpty())
      return a.isEmpty() && b.isEmpty();
    if (a.isNull() || b.isNull())
      return a.isNull() && b.isNull();
    if (a.type() == b.type() && a.isInteger())
      return a.rawInt() == b.rawInt();
    return varEqual(a, b);
  } catch (const Exception&) {
    // Values that cannot be compared count as different, so the write goes on instead of failing
    // in the comparison.
    return false;
  }
}

// The caller must have checked that there is a set with a change query. The answer is a refusal
// unless the query sets allow. When gone comes back true the parameter has been freed, and the
// caller must return without touching a member.
bool TConfigParam::askChangeQuery(bool& gone)
{
  TConfigManager* set = manager();
  bool allow = false;
  const quint64 serial = objectSerial();
  const TParamChangeQueryEvent query = set->fOnChangeQuery; // the query may replace itself
  query(this, allow);
  gone = !isAlive(this, serial);
  return allow;
}

void TConfigParam::SetValue(const TVariant& v)
{
  // 1. Equal values change nothing.
  if (sameValue(GetValue(), v))
    return;
  // 2. Read-only refusal; a setting only the user writes is read-only to a script's call.
  TConfigManager* set = manager();
  // This comes after the equality test, so writing the present value to a read-only parameter is
  // accepted silently.
  if (fReadOnly || (fOwner && fOwner->isReadOnly()) || closedToScripts())
    raiseReadOnly(fOwner, fName, fValue, v);
  // 2b. A local value no settings file could hold.
  TSettingsFile::checkValueFits(*this, v);
  // 3. to 5. Park while locked, or ask the change query.
  const bool bothWays = (fParamSynchModes & kBothWays) == kBothWays;
  const bool hasQuery = set && set->fOnChangeQuery;
  // Allowed without asking when the parameter is not synchronised both ways, is local, or there is
  // no query to ask.
  bool allow = !bothWays || fLocal || !hasQuery;
  // While the query runs, fNewVal already holds the proposed value and fValue still the old one.
  fNewVal = v;
  // Under the lock the query is put off until applyParked. Repeated writes overwrite fNewVal, so
  // the unlock applies just the last one. Local parameters and those with fChangeImmediately are
  // not parked here.
  if (!fLocal && !fChangeImmediately && set && set->Locked()) {
    allow = false;
    fChangeEventLater = true;
  } else if (bothWays && !fLocal && hasQuery) {
    bool gone = false;
    allow = askChangeQuery(gone);
    if (gone)
      return;
  }
  // 6. Apply.
  if (!allow)
    return;
  fChanged = true;
  if (fOwner)
    fOwner->setChanged(true);
  fOldVal = fValue;
  fValue = v;
  // Must stay last, because the handler may free the parameter. The event fires directly and does
  // not pass through the set's waiting list.
  fireChanged();
}

// Takes a value without SetValue's read-only test, settings file check and change query. Applied
// directly, it marks the parameter but not its section as changed, and fOldVal keeps its value.
// Under the lock it parks local parameters too.
void TConfigParam::loadValue(const TVariant& v)
{
  if (sameValue(v, fValue))
    return;
  const TConfigManager* set = manager();
  if (set && set->Locked()) {
    fNewVal = v;
    fChangeEventLater = true;
    return;
  }
  fValue = v;
  fChanged = true;
  fireChanged();
}

void TConfigParam::fireChanged()
{
  const TConfigManager* set = manager();
  // Switched-off events silence the repaint of the bound control as well as the handler.
  if (set && !set->eventsEnabled())
    return;
  if (OnChanged) {
    const quint64 serial = objectSerial();
    const TConfigNotifyEvent handler = OnChanged; // the handler may replace or free it
    handler(this);
    if (!isAlive(this, serial))
      return;
  }
  // Looked up after the handler has run, since the handler may have bound or released a control.
  if (IConfigParamControl* bound = control(); bound && bound->isGameDataControl())
    bound->Update();
}

// Applies a parked change at unlock. The event is queued, not fired, so that handlers run after
// the whole batch is applied. Returns true only when the value really changed.
bool TConfigParam::applyParked()
{
  if (!fChangeEventLater)
    return false;
  TConfigManager* set = manager();
  const bool bothWays = (fParamSynchModes & kBothWays) == kBothWays;
  if (set && bothWays && set->fOnChangeQuery) {
    bool gone = false;
    const bool allow = askChangeQuery(gone);
    if (gone)
      return false;
    // Raising before fChangeEventLater is cleared leaves the change parked, so a later unlock asks
    // the query again.
    if (!allow)
      throw EConfigError(u"error_synchronize_data#"_s % (fOwner ? fOwner->Name() : QString()) % u'.' % fName % u'='
                         % formattedValue(-1, false));
  }
  bool changed = false;
  // The values can be equal here: Prepare parks the current value, and 5 changed to 6 and back to
  // 5 under the lock ends where it began. The query was still asked, but no event is queued.
  if (!sameValue(fValue, fNewVal)) {
    fChanged = true;
    if (fOwner)
      fOwner->setChanged(true);
    fOldVal = fValue;
    fValue = fNewVal;
    if (set)
      set->queueChanged(this);
    changed = true;
  }
  fChangeEventLater = false;
  return changed;
}

bool TConfigParam::canCallChangedEventNow() const
{
  const TConfigManager* set = manager();
  // Only parameters of a player's section wait, and only before the real start; "id", "index",
  // "name" and "gender" are exempt. processChangedEvents leaves a waiting one in its list for a
  // later call.
  if (!set || !fOwner || !fOwner->getPlayer() || set->isGameRealStart())
    return true;
  return kPlayerEventsBeforeStart.contains(fName);
}

void TConfigParam::resetChangeFlag() noexcept
{
  fChanged = false;
  // This also drops a parked change: without the flag GetValue returns fValue again and
  // applyParked does nothing.
  fChangeEventLater = false;
}

// Parks the current value of a visible, shared parameter, so that the next unlock puts it to the
// change query although nothing was altered.
void TConfigParam::Prepare()
{
  if (fLocal || !fVisible)
    return;
  fNewVal = fValue;
  fChangeEventLater = true;
}

void TConfigParam::SetOnChangeQuery(const TConfigNotifyEvent& handler)
{
  // Assigning the handler already in place is accepted even where the event is not available.
  if (fOnChangeQuery.sameHandler(handler))
    return;
  if (!fAvailableChangeQueryEvent)
    throw EConfigError(u"TConfigParam.OnChangeQuery: Property is read only!"_s);
  fOnChangeQuery = handler;
}

TVariant TConfigParam::Inc(qint32 aNum)
{
  return stepBy(aNum, true);
}

TVariant TConfigParam::Dec(qint32 aNum)
{
  return stepBy(aNum, false);
}

TVariant TConfigParam::stepBy(qint32 aNum, bool up)
{
  // The counter moves before the value does, so it advances even when SetValue then refuses or the
  // type has no step.
  stepSynchIncrement();
  switch (fType) {
  case TConfigParamType::cpBool:
    // An even number of toggles cancels out: 3 flips the value once, 2 leaves it. The direction
    // does not matter.
    if (aNum % 2 != 0)
      SetValue(varNot(GetValue()));
    break;
  case TConfigParamType::cpInt:
  case TConfigParamType::cpUint:
  case TConfigParamType::cpInt64:
  case TConfigParamType::cpUInt64:
  case TConfigParamType::cpFloat:
    SetValue(varOp(GetValue(), TVariant(aNum), up ? TVarOp::Add : TVarOp::Subtract));
    break;
  case TConfigParamType::cpEnum: {
    // Inc wraps only past the last name, Dec only below the first, in one step of 64-bit
    // modulo arithmetic (no loop over a huge aNum).
    const qint64 names = Enums().size();
    // Without names the modulo below would divide by zero.
    if (names == 0)
      break;
    // aNum is widened before it is negated, because the lowest qint32 has no positive counterpart.
    // With three names, Inc(2) from 2 gives 4 and wraps to 1; Dec(2) from 0 gives -2, whose
    // remainder is negative, so adding 3 brings it to 1.
    qint64 n = varToInt64(GetValue()) + (up ? qint64(aNum) : -qint64(aNum));
    if (up && n >= names)
      n %= names;
    else if (!up && n < 0)
      n = ((n % names) + names) % names;
    SetValue(TVariant(qint32(n)));
    break;
  }
  default: break;
  }
  return GetValue();
}

void TConfigParam::raiseReadOnly(const TConfigSection* section,
                                 const QString& name,
                                 const TVariant& oldValue,
                                 const TVariant& newValue)
{
  const TConfigManager* set = section ? section->Owner() : nullptr;
  const QString where = (set ? set->Name() : QString()) % u'.' % (section ? section->Name() : QString()) % u'.' % name;
  // The three texts go in through one arg call, so a "%2" inside a value is not taken for a place
  // marker.
  throw EConfigError(u"Can't change parameter, read-only: %1 (old value: %2, new value: %3)."_s.arg(
      where, messageText(oldValue), messageText(newValue)));
}

bool TConfigParam::isUserOnly(const TConfigSection* section, QStringView name)
{
  // The rule is looked up by set, section and parameter name together, so a parameter outside a
  // section or set is never user-only.
  return section && section->Owner() && isUserOnlySetting(section->Owner()->Name(), section->Name(), name);
}

bool TConfigParam::closedToScripts(const TConfigSection* section, QStringView name)
{
  return TScriptWriteScope::active() && isUserOnly(section, name);
}

void TConfigParam::refuseScriptChange(const TVariant& from, const TVariant& to) const
{
  if (closedToScripts() && !sameValue(from, to))
    raiseReadOnly(fOwner, fName, from, to);
}

// Unlike refuseScriptChange this refuses whatever the value is. TConfigManager::Clear asks it of
// each affected parameter before it frees the first one.
void TConfigParam::refuseScriptRemoval() const
{
  if (closedToScripts())
    raiseReadOnly(fOwner, fName, fValue, TVariant());
}

void TConfigParam::resetForReuse()
{
  // Checked before the first assignment, so a refusal leaves the parameter untouched. No query is
  // asked and no event fires.
  refuseScriptChange(fValue, fDefVal);
  fValue = fDefVal;
  fOldVal = fDefVal;
  fChanged = false;
}

void TConfigParam::setToDefaultValue()
{
  // Here the default is what changes, hence the swapped arguments: from the old default to the
  // current value.
  refuseScriptChange(fDefVal, fValue);
  fDefVal = fValue;
  fLoaded = false;
  fChanged = false;
}

void TConfigParam::ResetToDefaultValue()
{
  refuseScriptChange(fValue, fDefVal);
  fValue = fDefVal;
  fOldVal = fDefVal;
  // fNewVal is reset too, so that a change still parked does not bring the earlier value back at
  // unlock.
  fNewVal = fDefVal;
  fChanged = false;
  stepSynchReset();
}

// --- Settings panels ---

IConfigPanelBuilder* IConfigPanelBuilder::installed() noexcept
{
  return gPanelBuilder.load();
}

void IConfigPanelBuilder::install(IConfigPanelBuilder* aBuilder) noexcept
{
  // Only the pointer is stored: a builder installed earlier is not freed, and the new one must
  // outlive its use.
  gPanelBuilder.store(aBuilder);
}

TObject* TConfigParam::Visualization(TObject* aParent)
{
  IConfigPanelBuilder* builder = IConfigPanelBuilder::installed();
  return builder ? builder->Visualization(*this, aParent) : nullptr;
}

void TConfigParam::resetVisualization()
{
  if (IConfigPanelBuilder* builder = IConfigPanelBuilder::installed())
    builder->resetVisualization(*this);
}

// Turns the text of an edit field into a value for SetValue. Types other than the four integer
// ones get the text itself. For cpInt " +7 " gives 7, "3000000000" gives 2147483647, and "12a" or
// an empty text gives the default.
TVariant TConfigParam::editTextValue(const QString& aText) const
{
  switch (fType) {
  case TConfigParamType::cpInt:
  case TConfigParamType::cpUint:
  case TConfigParamType::cpInt64:
  case TConfigParamType::cpUInt64: break;
  default: return TVariant(aText);
  }
  const QString text = aText.trimmed();
  if (!kDecimalText.match(text).hasMatch())
    return fDefVal;
  const TVariant number = saturatedNumber(text);
  switch (fType) {
  case TConfigParamType::cpInt: return TVariant(clampedTo<qint32>(number));
  case TConfigParamType::cpUint: return TVariant(clampedTo<quint32>(number));
  case TConfigParamType::cpInt64: return TVariant(clampedTo<qint64>(number));
  // Only cpUInt64 can arrive here, as the first switch has returned for the non-integer types.
  default: return TVariant(clampedTo<quint64>(number));
  }
}

void TConfigParam::SetEnumChoice(qint32 aIndex)
{
  if (!fLocal) {
    SetValue(TVariant(aIndex));
    return;
  }
  const TVariant before = fValue;
  // A neighbouring value is put in first so that SetValue sees a difference and fires the event
  // even when the entry already selected is picked again: with 2 stored and 2 chosen, fValue is
  // briefly 3.
  fValue = TVariant(qint32(aIndex + 1));
  const quint64 serial = objectSerial();
  // SetValue may raise before it applies the value, or the handler may raise afterwards. Only in
  // the first case is aIndex + 1 still in fValue; in the second the new choice stays.
  try {
    SetValue(TVariant(aIndex));
  } catch (...) {
    // The refusal came before the change: the value goes back to what it was.
    if (isAlive(this, serial) && fValue == TVariant(qint32(aIndex + 1)))
      fValue = before;
    throw;
  }
}

void TConfigParam::addEnums(const TVariantDynArray& enums)
{
  for (const TVariant& name : enums)
    addEnum(varToStr(name));
}

const QStringList& TConfigParam::Enums() const
{
  runEnumSource();
  return fEnums;
}

void TConfigParam::runEnumSource() const
{
  if (!fEnumSource)
    return;
  // The source is taken out before it runs, because the addEnum calls it makes come back here and
  // would otherwise start it again without end.
  const TEnumSource source = std::exchange(fEnumSource, nullptr);
  // The parameter itself is never const: only the reads that fill it are.
  source(const_cast<TConfigParam&>(*this));
}

void TConfigParam::setEnumSource(TEnumSource source)
{
  // Nothing runs yet; the source is called by the first Enums, addEnum or addEnumAsReported.
  fEnumSource = std::move(source);
}

void TConfigParam::addEnum(const QString& name)
{
  // The source's names go in first, so a name added now lands behind them. Positions matter: a
  // cpEnum value is an index into this list and a cpSet value uses the index as its bit number.
  runEnumSource();
  if (hasEnumNames(fType))
    fEnums.append(configName(name));
}

void TConfigParam::addEnumAsReported(const QString& name)
{
  // The same order as in addEnum, but the name keeps its capitals and blanks.
  runEnumSource();
  if (hasEnumNames(fType))
    fEnums.append(name);
}

void TConfigParam::clearEnums()
{
  // A source that has not run yet is dropped as well, or the next read would fill the list again.
  fEnumSource = nullptr;
  fEnums.clear();
}

// With the names a, b, c the value 5 (bits 0 and 2) gives "{a,c}". Zero gives "{}" without running
// the enum source.
QString TConfigParam::setToNames(const TVariant& v) const
{
  // Bits beyond the 64 a value can hold name nothing.
  constexpr qsizetype kMaxSetBits = 64;
  QString names;
  const quint64 bits = varToUInt64(v);
  if (bits != 0) {
    const QStringList& enums = Enums();
    for (qsizetype i = 0; i < enums.size() && i < kMaxSetBits; ++i) {
      // Shifting a 64-bit number by 64 or more is undefined in C++, which the loop bound rules
      // out.
      const quint64 mask = quint64(1) << i;
      if ((bits & mask) == mask) {
        if (!names.isEmpty())
          names += u',';
        names += enums[i];
      }
    }
  }
  return u'{' % names % u'}';
}

TConfigParam* TConfigParam::halfSynch()
{
  const TConfigManager* set = manager();
  // Replaces the earlier modes: the development server writes the parameter, other clients and
  // parameters outside a set only read it.
  fParamSynchModes = set && set->isDevelopmentServer() ? hsDeveloper : hsUnserialize;
  if (fType == TConfigParamType::cpExData) {
    if (auto* item = fObject.as<IConfigExDataItem>(); item && item->ownParam() == this)
      item->halfSynch();
  }
  return this;
}

TConfigParam* TConfigParam::stepSynch()
{
  // Zero means step synchronisation is off, so counting starts at 1.
  fStepSynch = 1;
  if (fType == TConfigParamType::cpExData) {
    if (auto* item = fObject.as<IConfigExDataItem>(); item && item->ownParam() == this)
      item->stepSynch();
  }
  return this;
}

void TConfigParam::stepSynchIncrement() noexcept
{
  // The counter stops at its highest value (which a text may carry): one step further would
  // wrap to 0 and silently turn step-synchronisation off.
  if (fStepSynch != 0 && fStepSynch != std::numeric_limits<quint32>::max())
    ++fStepSynch;
}

void TConfigParam::stepSynchReset() noexcept
{
  // Goes back to 1 and not to 0, which keeps step synchronisation on; a parameter without it stays
  // at 0.
  if (fStepSynch != 0)
    fStepSynch = 1;
}

void TConfigParam::eraseObject()
{
  // Cuts the links to the object, the handlers and the control; the value and its flags stay. The
  // control is told before its reference is dropped, as it could not be reached afterwards.
  fObject.reset();
  OnChanged = TConfigNotifyEvent();
  fOnChangeQuery = TConfigNotifyEvent();
  if (IConfigParamControl* bound = control())
    bound->paramReleased();
  fControl.reset();
}

TObject* TConfigParam::User() const
{
  return fOwner ? fOwner->getUser() : nullptr;
}

TObject* TConfigParam::Player() const
{
  return fOwner ? fOwner->getPlayer() : nullptr;
}

void TConfigParam::setScriptFormatter(TScriptFormatter formatter) noexcept
{
  gScriptFormatter.store(formatter);
}

// Tries the script formatter, then the set's own game text, then a text by type. A conversion
// error is logged and not passed on, so callers such as applyParked, which is composing its own
// message, get whatever text there is, possibly none.
QString TConfigParam::formattedValue(qint16 aMode, bool aInit) const
{
  QString text;
  try {
    if (onFormatValue) {
      if (const TScriptFormatter formatter = gScriptFormatter.load()) {
        if (std::optional<QString> formatted = formatter(*this, aMode, aInit))
          return *formatted;
      }
    }
    // Modes from 0 up are answered by the script formatter alone; without its text the result is
    // empty.
    if (aMode >= 0)
      return text;
    const TConfigManager* set = manager();
    if (set && set->formatGameValue(*this, text))
      return text;
    if (fType == TConfigParamType::cpEnum) {
      const quint32 index = quint32(varToUInt64(GetValue()));
      const QStringList& enums = Enums();
      // An index beyond the names leaves the text empty.
      if (index < quint32(enums.size()))
        text = enums[qsizetype(index)];
    } else if (fType == TConfigParamType::cpSet) {
      text = setToNames(GetValue());
    } else if (fValue.isArray()) {
      text = varArrayToStr(fValue.items());
    } else {
      text = varToStr(fValue);
    }
  } catch (const Exception& error) {
    logError((fOwner ? fOwner->Name() : QString()) % u'.' % fName % u": "_s % error.message());
  }
  return text;
}

void TConfigParam::logError(const QString& text) const
{
  // A parameter outside a set has no log to write to, and the text is dropped.
  if (TConfigManager* set = manager())
    set->Log(text);
}
