// The main thread's copy of the roster: the TRoster objects scripts and friend-list rows see,
// in the client's order, updated only from the snapshots the network thread hands over with
// its roster events. Main thread only.
#pragma once

#include "net/EntryPool.h"
#include "net/ProbeIndex.h"
#include "net/XmppRoster.h"

#include <memory>
#include <vector>

class TRosterMirror {
public:
  // The entry of the snapshot's key, created (appended) or brought up to date; an existing
  // entry keeps its row link (Data).
  TRoster& apply(const TRosterEntry& snapshot);
  // Frees the entry of that key, when there is one.
  void remove(quint64 key);
  void clear()
  {
    fByKey.clear();
    fEntries.clear();
  }

  TRoster* byKey(quint64 key) const;
  // The first entry whose JID equals the roster key of `jid`.
  TRoster* byJid(const QString& jid) const;
  // The first entry whose Name equals `name` exactly.
  TRoster* byName(const QString& name) const;
  // The entry whose row is `data`; nullptr for 0 or none.
  TRoster* byData(qint64 data) const;
  TRoster* at(qsizetype index) const;
  qsizetype count() const { return qsizetype(fEntries.size()); }

private:
  using TEntry = TEntryPool<TRoster>::TPtr;
  struct TKeyOf {
    quint64 operator()(const TRoster& entry) const { return entry.Key(); }
  };
  // The keys are the network thread's counter: their low bits alone would spread them, the
  // multiplication keeps any other run of keys from crowding together.
  static size_t hash(quint64 key)
  {
    const quint64 h = key * 0x9E3779B97F4A7C15;
    return size_t(h ^ (h >> 29));
  }

  TEntryPool<TRoster> fPool; // before the entries it holds
  std::vector<TEntry> fEntries;
  TProbeIndex<TRoster, quint64, TKeyOf> fByKey;
};
