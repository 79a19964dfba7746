// The roster list's index: the first entry of each JID, found by a view of the key and its
// hash. Network thread only.
#pragma once

#include <QStringView>

#include <cstddef>
#include <vector>

class TRoster;

// Open addressing with linear probing over a table whose size is a power of two, kept at
// most half full, so that a look-up reads a slot or two: no node is allocated per entry and
// no copy of the key is kept. An entry is indexed under its JID, which it keeps while it is
// indexed (the list builds the index anew when an entry's JID changes).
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
  void clear();

private:
  struct TSlot {
    size_t hash = 0;
    TRoster* entry = nullptr; // nullptr: the slot is free
  };
  // The slot holding `key`, or the free slot that ends its probe sequence.
  size_t slotOf(QStringView key, size_t hash) const;
  void grow();

  static constexpr size_t kFirstSize = 16;
  std::vector<TSlot> fSlots; // empty, or a power of two in size
  size_t fCount = 0;
};
