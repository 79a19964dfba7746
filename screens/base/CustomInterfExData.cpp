// TCustomInterf's list of game data objects, and the table of the game data makers.
#include "screens/base/CustomInterf.h"

#include "config/ConfigParam.h"
#include "screens/base/ExData.h"
#include "screens/base/ScreenThread_p.h"

#include <QHash>

namespace {

// Filled at start-up on the main thread, read by the creation functions on it.
QHash<QString, TExDataMaker>& makers()
{
  static QHash<QString, TExDataMaker> table;
  return table;
}

} // namespace

void ExDataClasses::Register(const QString& aClassName, TExDataMaker aMaker)
{
  assertScreenThread();
  makers().insert(aClassName, std::move(aMaker));
}

void ExDataClasses::Unregister(const QString& aClassName)
{
  assertScreenThread();
  makers().remove(aClassName);
}

// The pointer leads into the table itself, so a later Register or Unregister may leave it
// dangling: use or copy the maker before either runs.
const TExDataMaker* ExDataClasses::Find(const QString& aClassName)
{
  const auto found = makers().constFind(aClassName);
  return found == makers().cend() ? nullptr : &*found;
}

TExDataClassScope::TExDataClassScope(const QString& aClassName, TExDataMaker aMaker) : fName(aClassName)
{
  // The earlier maker is copied before Register, whose insert overwrites the value that Find
  // points to. Scopes on one class name must end in reverse order, or an outer maker is put back
  // too early.
  if (const TExDataMaker* previous = ExDataClasses::Find(aClassName))
    fPrevious = std::make_unique<TExDataMaker>(*previous);
  ExDataClasses::Register(aClassName, std::move(aMaker));
}

TExDataClassScope::~TExDataClassScope()
{
  if (fPrevious)
    ExDataClasses::Register(fName, std::move(*fPrevious));
  else
    ExDataClasses::Unregister(fName);
}

ICustomExData& TCustomInterf::AddExData(std::unique_ptr<ICustomExData> aData)
{
  assertScreenThread();
  // The list takes ownership; aData must not be null, since the return dereferences it.
  fExDataList.push_back(std::move(aData));
  return *fExDataList.back();
}

// Answers whether some object was marked changed before its own update. With aResetChanged each
// one is marked first, so the answer is true unless the list is empty.
bool TCustomInterf::updateExData(bool aResetChanged)
{
  assertScreenThread();
  bool changed = false;
  for (const auto& data : fExDataList) {
    if (aResetChanged)
      data->SetChanged(true);
    // Read before UpdateData, so the answer does not depend on what the update does to the mark.
    // The short circuit skips only this read; each object is still updated.
    changed = changed || data->Changed();
    data->UpdateData();
  }
  return changed;
}

ICustomExData* TCustomInterf::findExData(const QString& aName) const
{
  // Brings the name to the form Name() has, so " Deck " finds "deck". With duplicates the first
  // one added wins.
  const QString name = aName.toLower().trimmed();
  for (const auto& data : fExDataList)
    if (data->Name() == name)
      return data.get();
  return nullptr;
}

void TCustomInterf::overExData()
{
  assertScreenThread();
  for (const auto& data : fExDataList)
    data->Over();
}

void TCustomInterf::statusExDataReset()
{
  assertScreenThread();
  for (const auto& data : fExDataList)
    if (TConfigParam* status = data->StatusParam(); status && data->StatusAutoReset())
      status->SetValue(TVariant(kExDataStatusNone));
}

void TCustomInterf::registerExDataParams()
{
  assertScreenThread();
  for (const auto& data : fExDataList)
    data->registerParams();
}

void TCustomInterf::doneExData()
{
  assertScreenThread();
  for (const auto& data : fExDataList)
    data->Done();
}

void TCustomInterf::exDataClearItems()
{
  for (const auto& data : fExDataList)
    data->Clear();
}
