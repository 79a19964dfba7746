// The roster list's index: see RosterIndex.h.
#include "net/RosterIndex.h"

#include "net/XmppRoster.h"

#include <cstring>

size_t TRosterIndex::hash(QStringView key)
{
  // Each word of four units (the last one padded with zeros) is mixed in by a multiplication
  // and a shift; the length goes in first, so keys that differ only by trailing zero units
  // still differ.
  constexpr quint64 kMultiplier = 0xBF58476D1CE4E5B9;
  const char16_t* p = key.utf16();
  const size_t n = size_t(key.size());
  quint64 h = 0x9E3779B97F4A7C15 ^ n;
  auto mix = [&h](quint64 word) {
    h = (h ^ word) * kMultiplier;
    h ^= h >> 31;
  };
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    quint64 word;
    std::memcpy(&word, p + i, sizeof word);
    mix(word);
  }
  if (i < n) {
    quint64 word = 0;
    std::memcpy(&word, p + i, (n - i) * sizeof(char16_t));
    mix(word);
  }
  return size_t(h ^ (h >> 29));
}

size_t TRosterIndex::slotOf(QStringView key, size_t hash) const
{
  const size_t mask = fSlots.size() - 1;
  size_t i = hash & mask;
  while (fSlots[i].entry && !(fSlots[i].hash == hash && fSlots[i].entry->JID() == key))
    i = (i + 1) & mask;
  return i;
}

TRoster* TRosterIndex::find(QStringView key, size_t hash) const
{
  return fSlots.empty() ? nullptr : fSlots[slotOf(key, hash)].entry;
}

void TRosterIndex::insert(TRoster* entry, size_t hash)
{
  if ((fCount + 1) * 2 > fSlots.size())
    grow();
  TSlot& slot = fSlots[slotOf(entry->JID(), hash)];
  if (slot.entry)
    return; // the first entry of the JID stays
  slot = {hash, entry};
  ++fCount;
}

void TRosterIndex::erase(QStringView key, size_t hash)
{
  if (fSlots.empty())
    return;
  size_t hole = slotOf(key, hash);
  if (!fSlots[hole].entry)
    return;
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
}

void TRosterIndex::clear()
{
  fSlots.clear();
  fCount = 0;
}

void TRosterIndex::grow()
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
