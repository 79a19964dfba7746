// The roster list's index: the first entry of each JID, found by a view of the key and its
// hash. Network thread only.
#pragma once

#include "net/ProbeIndex.h"

#include <QStringView>

#include <cstddef>

class TRoster;

// The first entry of each JID, in a TProbeIndex. An entry is indexed under its JID, which it
// keeps while it is indexed (the list builds the index anew when an entry's JID changes).
class TRosterIndex {
public:
  // The hash every key is indexed and looked up with: a few multiplications per four units,
  // inline, where Qt's general string hash costs a call and a set-up larger than the short
  // keys it hashes.
  static size_t hash(QStringView key);

  // The entry indexed under `key`; nullptr when none.
  TRoster* find(QStringView key, size_t hash) const;
  // Indexes the entry under its JID, unless an entry of that JID is indexed already.
  void insert(TRoster* entry, size_t hash);
  // Removes the entry indexed under `key`, when there is one.
  void erase(QStringView key, size_t hash);
  void clear() { fTable.clear(); }

private:
  struct TJidOf {
    QStringView operator()(const TRoster& entry) const;
  };
  TProbeIndex<TRoster, QStringView, TJidOf> fTable;
};
