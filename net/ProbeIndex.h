// TProbeIndex: entries found by a key that each entry carries itself. Open addressing with
// linear probing over a table whose size is a power of two, kept at most half full, so that a
// look-up reads a slot or two: no node is allocated per entry and no copy of the key is kept.
// An entry keeps its key while it is indexed. The owner hashes the keys (the same key, the
// same hash); TKeyOf reads an entry's key, and its entries' type need be complete only where
// the members are used.
#pragma once

#include <cstddef>
#include <vector>

template <class TEntry, class TKey, class TKeyOf> class TProbeIndex {
public:
  // The entry indexed under `key`; nullptr when none.
  TEntry* find(TKey key, size_t hash) const { return fSlots.empty() ? nullptr : fSlots[slotOf(key, hash)].entry; }

  // Indexes the entry under its key, unless an entry of that key is indexed already.
  void insert(TEntry* entry, size_t hash)
  {
    if ((fCount + 1) * 2 > fSlots.size())
      grow();
    TSlot& slot = fSlots[slotOf(TKeyOf{}(*entry), hash)];
    if (slot.entry)
      return; // the first entry of the key stays
    slot = {hash, entry};
    ++fCount;
  }

  // Removes the entry indexed under `key` and returns it; nullptr when there is none.
  TEntry* erase(TKey key, size_t hash)
  {
    if (fSlots.empty())
      return nullptr;
    size_t hole = slotOf(key, hash);
    TEntry* const erased = fSlots[hole].entry;
    if (!erased)
      return nullptr;
    // The slots after the hole, up to the next free one, move back into it where their probe
    // sequence passes it, so that every entry stays reachable from its home slot.
    const size_t mask = fSlots.size() - 1;
    for (size_t i = (hole + 1) & mask; fSlots[i].entry; i = (i + 1) & mask) {
      const size_t home = fSlots[i].hash & mask;
      // Whether home lies cyclically in (hole, i]: then the entry stays where it is.
      const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
      if (!stays) {
        fSlots[hole] = fSlots[i];
        hole = i;
      }
    }
    fSlots[hole] = TSlot{};
    --fCount;
    return erased;
  }

  void clear()
  {
    fSlots.clear();
    fCount = 0;
  }

private:
  struct TSlot {
    size_t hash = 0;
    TEntry* entry = nullptr; // nullptr: the slot is free
  };

  // The slot holding `key`, or the free slot that ends its probe sequence.
  size_t slotOf(TKey key, size_t hash) const
  {
    const size_t mask = fSlots.size() - 1;
    size_t i = hash & mask;
    while (fSlots[i].entry && !(fSlots[i].hash == hash && TKeyOf{}(*fSlots[i].entry) == key))
      i = (i + 1) & mask;
    return i;
  }

  void grow()
  {
    std::vector<TSlot> old(fSlots.empty() ? kFirstSize : fSlots.size() * 2);
    old.swap(fSlots);
    const size_t mask = fSlots.size() - 1;
    for (const TSlot& slot : old)
      if (slot.entry) {
        size_t i = slot.hash & mask;
        while (fSlots[i].entry)
          i = (i + 1) & mask;
        fSlots[i] = slot;
      }
  }

  static constexpr size_t kFirstSize = 16;
  std::vector<TSlot> fSlots; // empty, or a power of two in size
  size_t fCount = 0;
};
