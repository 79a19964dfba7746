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
    // One to three units, put in the word's lanes in order, as a copy of them would: no call
    // for a copy of a variable size.
    quint64 word = 0;
    for (size_t lane = 0; i + lane < n; ++lane)
      word |= quint64(p[i + lane]) << (16 * lane);
    mix(word);
  }
  return size_t(h ^ (h >> 29));
}

TRosterIndex::TJidText TRosterIndex::TJidOf::operator()(const TRoster& entry) const
{
  return {entry.JID()};
}

TRoster* TRosterIndex::find(QStringView key, size_t hash) const
{
  return fTable.find(key, hash);
}

void TRosterIndex::insert(TRoster* entry, size_t hash)
{
  fTable.insert(entry, hash);
}

void TRosterIndex::erase(QStringView key, size_t hash)
{
  fTable.erase(key, hash);
}
