// A dynamic_cast that remembers, per dynamic type, where the result lies: the controls, their
// native windows and their screens cast between the bases of deep class trees (a control's
// owner, a panel's host window, a child as a container) many times as they are made, laid out
// and freed, and each such cast walks the whole tree of the object's class.
#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

// dynamic_cast<To*>(from), with the same result. With no virtual base anywhere in the class tree
// and From once in it, the result depends only on the dynamic type of *from (during construction
// and destruction, the class being built or torn down, which typeid names as well): none, or
// from moved by one fixed distance. So the first cast of each dynamic type is a real one, and
// later casts of that type move the pointer by the distance it found. The table is per thread
// and per pair of types, a few entries chosen by the type.
template <class To, class From> To* cachedCast(From* from)
{
  static_assert(std::is_polymorphic_v<From>, "the dynamic type is read from From's table");
  struct TEntry {
    const std::type_info* Type = nullptr;
    std::ptrdiff_t Distance = 0;
    bool Found = false;
  };
  // Distinct dynamic types met by one pair of types at a time (a control's kinds, a backend's
  // native kinds); a type that meets another in its slot only costs one real cast again.
  constexpr int kEntryBits = 5;
  constexpr std::size_t kEntries = std::size_t(1) << kEntryBits;
  thread_local std::array<TEntry, kEntries> entries;
  if (!from)
    return nullptr;
  const std::type_info* type = &typeid(*from);
  // Fibonacci hashing of the type's address: the type_info objects of one program lie close
  // together, and the top bits of the product spread them over the table.
  const std::uint64_t hash = std::uint64_t(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
  TEntry& entry = entries[hash >> (64 - kEntryBits)];
  const char* fromBytes = reinterpret_cast<const char*>(from);
  if (entry.Type != type) {
    To* to = dynamic_cast<To*>(from);
    entry = {type, to ? reinterpret_cast<const char*>(to) - fromBytes : 0, to != nullptr};
    return to;
  }
  if (!entry.Found)
    return nullptr;
  To* to = reinterpret_cast<To*>(const_cast<char*>(fromBytes + entry.Distance));
  Q_ASSERT_X(to == dynamic_cast<To*>(from), "cachedCast", "a class tree with a virtual or repeated base");
  return to;
}
