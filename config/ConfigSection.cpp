// TConfigSection: parameters by name, the add operations, bulk operations and editability.
// The term text of a section is in ConfigSectionTerm.cpp.
#include "config/ConfigSection.h"

#include "config/ConfigError.h"
#include "config/ConfigLinks.h"
#include "config/ConfigManager.h"
#include "config/ConfigName_p.h"
#include "core/VariantConvert.h"
#include "core/VariantUtils.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The stored form of an asked name, without a copy when it has it already.
template <class TFound> TFound* findByName(const TNameIndex<TFound>& index, QStringView name)
{
  if (TFound* found = index.find(name))
    return found;
  return findStoredForm(name, [&index](QStringView stored) { return index.find(stored); });
}

} // namespace

TConfigSection::TConfigSection(TConfigManager* aOwner, const QString& aName) : fOwner(aOwner), fName(aName)
{
  if (fOwner)
    fOwner->fMembers.insert(this);
}

TConfigSection::~TConfigSection()
{
  freeParams(TVariantDynArray());
  // Parameters made outside the list outlive the section: they forget it.
  for (TConfigParam* member : std::as_const(fMembers))
    member->fOwner = nullptr;
  if (fOwner)
    fOwner->forgetSection(this);
}

TConfigParam* TConfigSection::find(QStringView aName) const
{
  return findByName(fIndex, aName);
}

bool TConfigSection::isContained(const TConfigParam* aParam) const
{
  return aParam && aParam->fOwner == this && fIndex.find(aParam->Name()) == aParam;
}

void TConfigSection::raiseUnknown(const QString& name) const
{
  QString term;
  try {
    term = const_cast<TConfigSection*>(this)->SerializeErlang(false, true, false);
  } catch (const Exception&) {
  }
  throw EConfigError(name % u": parameter don't registered! Data=\""_s % term % u'"');
}

TConfigParam* TConfigSection::Get(QStringView aName) const
{
  if (TConfigParam* param = find(aName))
    return param;
  const QString name = configName(aName);
  try {
    raiseUnknown(name);
  } catch (const EConfigError& error) {
    if (fOwner)
      fOwner->Log(error.message());
    throw;
  }
}

TVariant TConfigSection::pGetParamValue(QStringView aIndex) const
{
  if (const TConfigParam* param = find(aIndex))
    return param->GetValue();
  raiseUnknown(configName(aIndex));
}

void TConfigSection::pSetParamValue(QStringView aIndex, const TVariant& aValue)
{
  TConfigParam* param = find(aIndex);
  if (!param)
    raiseUnknown(configName(aIndex));
  param->SetValue(aValue);
}

const QStringList* TConfigSection::pGetEnums(QStringView aName) const
{
  const TConfigParam* param = find(aName);
  if (!param)
    throw EConfigError(configName(aName) % u": parameter don't registered!"_s);
  return hasEnumNames(param->ParamType()) ? &param->Enums() : nullptr;
}

// --- Adding parameters ---------------------------------------------------------------------

TConfigParam* TConfigSection::addParam(const QString& aName,
                                       TConfigParamType aType,
                                       const TVariant& aDefVal,
                                       bool aLocal,
                                       bool aSettings,
                                       bool aClearsEnums)
{
  const QString name = configName(aName);
  TConfigParam* param = fIndex.find(name);
  if (!param) {
    refuseScriptAddition(name, aDefVal);
    fParams.push_back(std::make_unique<TConfigParam>(this, name, aType, aDefVal, aLocal, aSettings));
    param = fParams.back().get();
    fIndex.insert(name, param);
  } else if (!aLocal) {
    param->resetForReuse();
  }
  if (aClearsEnums)
    param->clearEnums();
  return param;
}

TConfigParam*
TConfigSection::addDataParam(const QString& aName, TConfigParamType aType, TObject* aData, bool aLocal, bool aSettings)
{
  auto* data = dynamic_cast<IConfigExData*>(aData);
  if (isGameDataParamType(aType) && !data)
    throw EConfigError(u"Register exData param: TCustomExData parameter incorrect!"_s);
  const QString name = configName(aName);
  TConfigParam* param = fIndex.find(name);
  if (!param) {
    const bool exData = aType == TConfigParamType::cpExData;
    const TVariant def = exData ? TVariant::array(varVariant) : TVariant::byte(0);
    refuseScriptAddition(name, def);
    fParams.push_back(std::make_unique<TConfigParam>(this, name, aType, def, aLocal, exData ? false : aSettings));
    param = fParams.back().get();
    fIndex.insert(name, param);
  }
  // The binding follows the kind the parameter has: one registered earlier under another kind
  // never gets an item it would not free. A call without game data (under a kind that needs
  // none) leaves an existing binding as it is.
  if (!data)
    return param;
  if (param->ParamType() == TConfigParamType::cpExData) {
    // An item already bound to the same data stays; one of other data leaves that data.
    auto* item = dynamic_cast<IConfigExDataItem*>(param->Obj());
    if (item && item->ownParam() == param && item->exData() != data) {
      if (IConfigExData* previous = item->exData())
        previous->Remove(item);
      item = nullptr;
    } else if (item && item->ownParam() != param) {
      item = nullptr;
    }
    if (!item)
      item = data->Add(param, aSettings);
    param->setObject(dynamic_cast<TObject*>(item));
  } else if (isGameDataParamType(param->ParamType())) {
    param->setObject(aData);
  }
  return param;
}

#define VYND_ADD_PARAM_OVERLOADS(Kind, MakeDefault, ClearsEnums)                                                       \
  TConfigParam* TConfigSection::addLocalParam(                                                                         \
      const QString& aName, TConfigParamType aType, Kind aDefVal, bool aSettings)                                      \
  {                                                                                                                    \
    return addParam(aName, aType, MakeDefault, true, aSettings, ClearsEnums);                                          \
  }                                                                                                                    \
  TConfigParam* TConfigSection::addGlobalParam(                                                                        \
      const QString& aName, TConfigParamType aType, Kind aDefVal, bool aSettings)                                      \
  {                                                                                                                    \
    return addParam(aName, aType, MakeDefault, false, aSettings, ClearsEnums);                                         \
  }

VYND_ADD_PARAM_OVERLOADS(const QString&, TVariant(aDefVal), true)
VYND_ADD_PARAM_OVERLOADS(const char*, TVariant(QString::fromUtf8(aDefVal)), true)
VYND_ADD_PARAM_OVERLOADS(qint32, TVariant(aDefVal), true)
VYND_ADD_PARAM_OVERLOADS(qint64, TVariant(aDefVal), true)
VYND_ADD_PARAM_OVERLOADS(quint64, TVariant(aDefVal), true)
VYND_ADD_PARAM_OVERLOADS(bool, TVariant(aDefVal), true)
VYND_ADD_PARAM_OVERLOADS(double, TVariant(aDefVal), true)
VYND_ADD_PARAM_OVERLOADS(quint32, TVariant(aDefVal), true)
VYND_ADD_PARAM_OVERLOADS(const TVariantDynArray&, TVariant::array(varVariant, aDefVal), false)
#undef VYND_ADD_PARAM_OVERLOADS

TConfigParam*
TConfigSection::addLocalParam(const QString& aName, TConfigParamType aType, TObject* aDefVal, bool aSettings)
{
  return addDataParam(aName, aType, aDefVal, true, aSettings);
}

TConfigParam*
TConfigSection::addGlobalParam(const QString& aName, TConfigParamType aType, TObject* aDefVal, bool aSettings)
{
  return addDataParam(aName, aType, aDefVal, false, aSettings);
}

// --- Removal -------------------------------------------------------------------------------

void TConfigSection::moveToEnd(QStringView aName)
{
  const TConfigParam* param = find(aName);
  if (!param)
    return;
  const auto it = std::find_if(fParams.begin(), fParams.end(), [param](const auto& p) { return p.get() == param; });
  std::rotate(it, it + 1, fParams.end());
}

void TConfigSection::forgetParam(TConfigParam* param)
{
  fMembers.remove(param);
  for (auto it = fParams.begin(); it != fParams.end(); ++it) {
    if (it->get() == param) {
      it->release(); // it is being freed already
      fParams.erase(it);
      fIndex.erase(param->Name());
      return;
    }
  }
}

void TConfigSection::refuseScriptAddition(const QString& name, const TVariant& aDefVal) const
{
  if (TConfigParam::closedToScripts(this, name))
    TConfigParam::raiseReadOnly(this, name, TVariant(), aDefVal);
}

void TConfigSection::Clear(const TVariantDynArray& exludeParms)
{
  // A refusal comes before any parameter goes.
  for (const auto& param : fParams) {
    if (exludeParms.isEmpty() || !strInVarArray(param->Name(), exludeParms))
      param->refuseScriptRemoval();
  }
  freeParams(exludeParms);
}

void TConfigSection::freeParams(const TVariantDynArray& exludeParms)
{
  // Kept parameters stay in order; the others are freed one by one (a freed parameter may
  // free others through its data item, so the list is taken apart first).
  std::vector<std::unique_ptr<TConfigParam>> kept;
  std::vector<std::unique_ptr<TConfigParam>> doomed;
  for (std::unique_ptr<TConfigParam>& param : fParams) {
    if (!exludeParms.isEmpty() && strInVarArray(param->Name(), exludeParms))
      kept.push_back(std::move(param));
    else
      doomed.push_back(std::move(param));
  }
  fParams = std::move(kept);
  for (const std::unique_ptr<TConfigParam>& param : doomed)
    fIndex.erase(param->Name());
  doomed.clear();
}

// --- Bulk operations -----------------------------------------------------------------------

void TConfigSection::resetChangeFlag()
{
  for (const auto& param : fParams)
    param->resetChangeFlag();
  fChanged = false;
}

void TConfigSection::Prepare()
{
  if (!isEditable())
    return;
  for (const auto& param : fParams)
    param->Prepare();
}

void TConfigSection::Done()
{
  for (const auto& param : fParams)
    param->Done();
}

void TConfigSection::stepSynchReset()
{
  for (const auto& param : fParams)
    param->stepSynchReset();
}

void TConfigSection::ClearChangeEvent()
{
  for (const auto& param : fParams)
    param->OnChanged = TConfigNotifyEvent();
}

void TConfigSection::SetToDefaultValues()
{
  // A refusal comes before any parameter changes.
  for (const auto& param : fParams)
    param->refuseScriptChange(param->fDefVal, param->fValue);
  for (const auto& param : fParams)
    param->setToDefaultValue();
}

void TConfigSection::ResetToDefaultValues(const TVariantDynArray& exludeParms)
{
  const auto resets = [&](const TConfigParam& param) {
    return exludeParms.isEmpty() || !strInVarArray(param.Name(), exludeParms);
  };
  // A refusal comes before any parameter changes.
  for (const auto& param : fParams) {
    if (resets(*param))
      param->refuseScriptChange(param->fValue, param->fDefVal);
  }
  for (const auto& param : fParams) {
    if (resets(*param))
      param->ResetToDefaultValue();
  }
}

void TConfigSection::applyParkedChanges()
{
  // The walk goes from the last parameter to the first. Those after the last parked one have
  // nothing to apply and start nothing, so the walk begins there, and a section with nothing
  // parked is done at once.
  size_t end = fParams.size();
  while (end > 0 && !fParams[end - 1]->fChangeEventLater)
    --end;
  if (end == 0)
    return;
  // A change query may free parameters, or park a change on one not walked yet: walk a
  // snapshot and skip what is gone. While no object has been freed since the snapshot was
  // taken, all of it is still alive and the live-object table need not be asked.
  std::vector<std::pair<TConfigParam*, quint64>> snapshot;
  snapshot.reserve(end);
  for (size_t i = 0; i < end; ++i)
    snapshot.emplace_back(fParams[i].get(), fParams[i]->objectSerial());
  const quint64 freed = TObject::freedObjectCount();
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    TConfigParam* param = it->first;
    if (TObject::freedObjectCount() != freed && !TObject::liveObject(reinterpret_cast<quintptr>(param), it->second))
      continue;
    if (param->fChangeEventLater)
      param->applyParked();
  }
}

TObject* TConfigSection::Visualization(TObject* aParent)
{
  if (!isEditable())
    return nullptr;
  TObject* first = nullptr;
  // A control's OnVisualization may change the list: walk it by index, each time anew.
  for (qsizetype k = 0; k < Count(); ++k) {
    TConfigParam* param = paramAt(k);
    if (!param->Visible())
      continue;
    TObject* made = param->Visualization(aParent);
    if (!first)
      first = made;
  }
  return first;
}

void TConfigSection::resetVisualization()
{
  if (!isEditable())
    return;
  for (qsizetype k = 0; k < Count(); ++k)
    if (TConfigParam* param = paramAt(k); param->Visible())
      param->resetVisualization();
}

bool TConfigSection::isEditable() const
{
  bool editableByRoom = true;
  if (fOwner) {
    if (const TConfigSection* info = fOwner->findSection(u"i__")) {
      if (const TConfigParam* done = info->find(u"done")) {
        try {
          editableByRoom = !varToBoolean(done->GetValue());
        } catch (const Exception&) {
        }
      }
    }
  }
  if (const TObject* bound = fUser.object()) {
    const auto* user = dynamic_cast<const IConfigUser*>(bound);
    return user && user->isMe();
  }
  return editableByRoom;
}

void TConfigSection::CheckInvariants() const
{
#ifndef NDEBUG
  for (const auto& param : fParams) {
    Q_ASSERT(param->Owner() == this);
    Q_ASSERT(param->Name() == configName(param->Name()));
    Q_ASSERT(fIndex.find(param->Name()) == param.get());
  }
#endif
}
