// TNameFilter, a quick answer to "may this table hold the name?" for the engine's name tables
// (constants, classes): the expression parser asks both tables of the engine and of the
// global engine about every name it reads, and most names (locals, parameters) are in none.
// A filter answers "surely not" from one bit, without hashing the name again for each table.
//
// Contract: MayHold is true for every key added since the filter was made; it may be true for
// others too (the caller then looks in the table itself). Keys are never taken out: a table
// that drops a name (a displaced class, a changed constant) still answers with its own lookup.
#pragma once

#include <QStringView>

#include <bitset>
#include <cstddef>
#include <memory>

class TNameFilter {
public:
  // The key of a case-folded name, computed once and given to every filter asked about it.
  static size_t KeyOf(QStringView folded) noexcept
  {
    size_t hash = folded.size();
    for (const QChar c : folded)
      hash = hash * kMultiplier + c.unicode();
    // The top bits of the product with the golden ratio depend on every character.
    return size_t((quint64(hash) * 0x9E3779B97F4A7C15ULL) >> (64 - kKeyBits));
  }

  void Add(size_t key)
  {
    if (!fBits)
      fBits = std::make_unique<std::bitset<kBitCount>>();
    fBits->set(key);
  }
  bool MayHold(size_t key) const noexcept { return fBits && fBits->test(key); }

private:
  static constexpr size_t kMultiplier = 31;
  // 16,384 bits (2 KiB, made with the first name): the global engine's tables hold some
  // hundreds of names each, so that a name in none of them passes one filter in about
  // thirty. An engine that registers nothing has no bits at all.
  static constexpr int kKeyBits = 14;
  static constexpr size_t kBitCount = size_t(1) << kKeyBits;
  std::unique_ptr<std::bitset<kBitCount>> fBits;
};
