// The main thread's copy of the roster: see RosterMirror.h.
#include "net/RosterMirror.h"

#include <algorithm>

namespace {

// Scans in list order and returns the first match, or nullptr; the list still owns the entry, so
// the pointer lasts only until remove or clear frees it.
template <class TEntries, class Pred> TRoster* findIf(const TEntries& entries, Pred pred)
{
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return pred(*e); });
  return it == entries.end() ? nullptr : it->get();
}

} // namespace

TRoster& TRosterMirror::apply(const TRosterEntry& snapshot)
{
  if (TRoster* entry = byKey(snapshot.Key)) {
    // The row link is the main thread's: a rebuilt or cleared list changed it since the
    // network thread last heard of it.
    const qint64 row = entry->Data();
    entry->assign(snapshot);
    entry->SetData(row);
    return *entry;
  }
  // The index stores the entry's address, which stays good when the vector grows, since only the
  // owning pointers move.
  TRoster& added = *fEntries.emplace_back(fPool.make(snapshot));
  fByKey.insert(&added, hash(added.Key()));
  return added;
}

void TRosterMirror::remove(quint64 key)
{
  // Unindexed first, while the entry still exists: the index reads keys out of the entries
  // themselves.
  TRoster* entry = fByKey.erase(key, hash(key));
  if (!entry)
    return;
  const auto it = std::find_if(fEntries.begin(), fEntries.end(), [&](const auto& e) { return e.get() == entry; });
  // Frees the entry and moves later ones down: after removing index 2, the former at(3) is at(2).
  fEntries.erase(it);
}

TRoster* TRosterMirror::byKey(quint64 key) const
{
  return fByKey.find(key, hash(key));
}

TRoster* TRosterMirror::byJid(const QString& jid) const
{
  const QString key = rosterLookupKey(jid);
  return findIf(fEntries, [&](const TRoster& e) { return e.JID() == key; });
}

TRoster* TRosterMirror::byName(const QString& name) const
{
  return findIf(fEntries, [&](const TRoster& e) { return e.Name() == name; });
}

TRoster* TRosterMirror::byData(qint64 data) const
{
  return data == 0 ? nullptr : findIf(fEntries, [&](const TRoster& e) { return e.Data() == data; });
}

TRoster* TRosterMirror::at(qsizetype index) const
{
  // Without the sign check, -1 would pass as below count() and become a huge size_t.
  return index >= 0 && index < count() ? fEntries[size_t(index)].get() : nullptr;
}
