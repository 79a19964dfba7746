// TConfigManager: sections in order, the lock and its batch, and the change events. The term
// text of the set is in ConfigManagerTerm.cpp.
#include "config/ConfigManager.h"

#include "config/ConfigLinks.h"
#include "config/ConfigName_p.h"
#include "core/Log.h"
#include "core/VariantUtils.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The prefixes of private sections: a user's public (u__) and private (r__) parameters, a
// team's (t__) and the server's own (s__).
constexpr QStringView kPrivatePrefixes[] = {u"u__", u"r__", u"t__", u"s__"};
// The private sections a filtered term text leaves out (u__ ones are open).
constexpr QStringView kClosedPrefixes[] = {u"r__", u"t__", u"s__"};
constexpr qsizetype kPrefixLength = 3;

template <size_t N> bool hasPrefix(QStringView name, const QStringView (&prefixes)[N])
{
  qsizetype begin = 0;
  while (begin < name.size() && name[begin].unicode() <= 0x20)
    ++begin;
  const QStringView head = name.sliced(begin).first(std::min(kPrefixLength, name.size() - begin));
  return std::any_of(std::begin(prefixes), std::end(prefixes), [&](QStringView prefix) {
    return head.compare(prefix, Qt::CaseInsensitive) == 0;
  });
}

} // namespace

TConfigManager::TConfigManager(const QString& aStrID) : fName(aStrID) {}

TConfigManager::~TConfigManager()
{
  // Front to back, each section with its parameters; freed parameters leave fChangedParams.
  while (!fSections.empty()) {
    std::unique_ptr<TConfigSection> section = std::move(fSections.front());
    fSections.erase(fSections.begin());
    fIndex.erase(section->Name());
    section.reset();
  }
  fCount = 0;
  for (TConfigSection* member : std::as_const(fMembers))
    member->ownerGone();
}

void TConfigManager::Log(const QString& aText)
{
  writeLog(aText);
}

bool TConfigManager::formatGameValue(const TConfigParam&, QString&) const
{
  return false;
}

bool TConfigManager::keepsInSettings(const TConfigParam& param, bool) const
{
  return param.isLocal();
}

bool TConfigManager::isPrivateSectionName(QStringView aName)
{
  return hasPrefix(aName, kPrivatePrefixes);
}

bool TConfigManager::isOpenSectionName(QStringView aName)
{
  return !hasPrefix(aName, kClosedPrefixes);
}

TConfigSection* TConfigManager::findSection(QStringView aName) const
{
  if (TConfigSection* found = fIndex.find(aName))
    return found;
  return findStoredForm(aName, [this](QStringView stored) { return fIndex.find(stored); });
}

TConfigSection* TConfigManager::get(QStringView aName)
{
  const QString name = configName(aName);
  if (TConfigSection* found = fIndex.find(name))
    return found;
  auto section = std::make_unique<TConfigSection>(this, name);
  TConfigSection* result = section.get();
  if (isPrivateSectionName(name)) {
    fSections.push_back(std::move(section));
  } else {
    fSections.insert(fSections.begin() + fCount, std::move(section));
    ++fCount;
  }
  fIndex.insert(name, result);
  return result;
}

bool TConfigManager::deleteSection(QStringView aName)
{
  TConfigSection* section = findSection(aName);
  if (!section)
    return false;
  const auto it = std::find_if(fSections.begin(), fSections.end(), [&](const auto& s) { return s.get() == section; });
  if (it - fSections.begin() < fCount)
    --fCount;
  std::unique_ptr<TConfigSection> owned = std::move(*it);
  fSections.erase(it);
  fIndex.erase(section->Name());
  fMembers.remove(section);
  owned.reset();
  return true;
}

void TConfigManager::forgetSection(TConfigSection* section)
{
  fMembers.remove(section);
  for (auto it = fSections.begin(); it != fSections.end(); ++it) {
    if (it->get() == section) {
      if (it - fSections.begin() < fCount)
        --fCount;
      it->release(); // it is being freed already
      fSections.erase(it);
      fIndex.erase(section->Name());
      return;
    }
  }
}

void TConfigManager::forgetParam(TConfigParam* param)
{
  if (!param->fQueuedEvent)
    return;
  param->fQueuedEvent = false;
  fChangedParams.erase(std::find(fChangedParams.begin(), fChangedParams.end(), param));
}

void TConfigManager::queueChanged(TConfigParam* param)
{
  if (param->fQueuedEvent)
    return;
  param->fQueuedEvent = true;
  fChangedParams.push_back(param);
}

void TConfigManager::Clear(const TVariantDynArray& exludeSecs)
{
  const auto clears = [&](const TConfigSection& section) {
    return exludeSecs.isEmpty() || !strInVarArray(section.Name(), exludeSecs);
  };
  // A refusal (a setting only the user writes, while a script's call writes) comes before any
  // section is cleared.
  for (const auto& section : fSections) {
    if (!clears(*section))
      continue;
    for (qsizetype i = 0; i < section->Count(); ++i)
      section->paramAt(i)->refuseScriptRemoval();
  }
  for (const auto& section : fSections) {
    if (clears(*section))
      section->Clear();
  }
}

void TConfigManager::resetChanged()
{
  for (const auto& section : fSections)
    section->resetChangeFlag();
}

void TConfigManager::Prepare()
{
  for (const auto& section : fSections)
    section->Prepare();
}

void TConfigManager::Done()
{
  for (const auto& section : fSections)
    section->Done();
}

void TConfigManager::stepSynchReset()
{
  for (const auto& section : fSections)
    section->stepSynchReset();
}

void TConfigManager::applyParkedChanges()
{
  // Change queries may free sections: walk a snapshot, last section first, and skip what is
  // gone.
  std::vector<std::pair<TConfigSection*, quint64>> snapshot;
  snapshot.reserve(fSections.size());
  for (const auto& section : fSections)
    snapshot.emplace_back(section.get(), section->objectSerial());
  // While no object has been freed since the snapshot, the set and every section in it are
  // alive without asking the live-object table.
  const quint64 serial = objectSerial();
  const quint64 freed = TObject::freedObjectCount();
  const auto alive = [freed](const TObject* object, quint64 objectSerial) {
    return TObject::freedObjectCount() == freed
           || TObject::liveObject(reinterpret_cast<quintptr>(object), objectSerial);
  };
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (alive(it->first, it->second))
      it->first->applyParkedChanges();
    if (!alive(this, serial))
      return;
  }
}

void TConfigManager::SetLocked(bool Value)
{
  if (Value == fLocked)
    return;
  fLocked = Value;
  if (Value)
    return;
  const quint64 serial = objectSerial();
  applyParkedChanges();
  if (!TObject::liveObject(reinterpret_cast<quintptr>(this), serial))
    return;
  processChangedEvents();
  if (!TObject::liveObject(reinterpret_cast<quintptr>(this), serial))
    return;
  callChangeHandler();
}

void TConfigManager::callChangeHandler()
{
  if (fOnChanged) {
    const TConfigNotifyEvent handler = fOnChanged; // the handler may replace itself
    handler(this);
  }
}

void TConfigManager::processChangedEvents()
{
  if (fProcessingEvents)
    return;
  fProcessingEvents = true;
  const quint64 serial = objectSerial();
  // The handlers may free parameters, sections or the set, and may apply new batches: walk
  // snapshots of the waiting list in its order and skip what is no longer waiting. A parameter
  // leaves the list after its event fired; one whose handler raised stays. Parameters that a
  // handler's batch appended are walked after the others, as the walk reaches the end of the
  // list; those whose events must wait (a player's, before the real start) are passed once.
  struct TClearGuard {
    TConfigManager* set;
    quint64 serial;
    ~TClearGuard()
    {
      if (TObject::liveObject(reinterpret_cast<quintptr>(set), serial))
        set->fProcessingEvents = false;
    }
  } guard{this, serial};
  std::set<std::pair<TConfigParam*, quint64>> waiting;
  std::vector<std::pair<TConfigParam*, quint64>> snapshot;
  while (true) {
    snapshot.clear();
    for (TConfigParam* param : fChangedParams) {
      const std::pair<TConfigParam*, quint64> entry(param, param->objectSerial());
      if (!waiting.contains(entry))
        snapshot.push_back(entry);
    }
    if (snapshot.empty())
      return;
    for (const auto& [param, paramSerial] : snapshot) {
      if (!TObject::liveObject(reinterpret_cast<quintptr>(param), paramSerial) || !param->fQueuedEvent)
        continue;
      if (!param->canCallChangedEventNow()) {
        waiting.emplace(param, paramSerial);
        continue;
      }
      param->fireChanged();
      if (!TObject::liveObject(reinterpret_cast<quintptr>(this), serial))
        return;
      if (TObject::liveObject(reinterpret_cast<quintptr>(param), paramSerial))
        forgetParam(param);
    }
  }
}

void TConfigManager::CheckInvariants() const
{
#ifndef NDEBUG
  Q_ASSERT(fCount >= 0 && size_t(fCount) <= fSections.size());
  for (size_t i = 0; i < fSections.size(); ++i) {
    const TConfigSection* section = fSections[i].get();
    Q_ASSERT(section->Owner() == this);
    Q_ASSERT(isPrivateSectionName(section->Name()) == (i >= size_t(fCount)));
    Q_ASSERT(fIndex.find(section->Name()) == section);
    section->CheckInvariants();
  }
  for (const TConfigParam* param : fChangedParams)
    Q_ASSERT(param->fQueuedEvent && param->manager() == this);
#endif
}

TObject* TConfigManager::ShowPanel(TObject* aContainer,
                                   const TConfigNotifyEvent& aOnDone,
                                   const TConfigNotifyEvent& aOnClose,
                                   bool aHideChecked)
{
  IConfigPanelBuilder* builder = IConfigPanelBuilder::installed();
  return builder ? builder->ShowPanel(*this, aContainer, aOnDone, aOnClose, aHideChecked) : nullptr;
}

TObject* TConfigManager::Show(TObject* aParent, const QString& aSection)
{
  IConfigPanelBuilder* builder = IConfigPanelBuilder::installed();
  return builder ? builder->Show(*this, aParent, aSection) : nullptr;
}
