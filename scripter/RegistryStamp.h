// Registry stamps: the order in which an engine's classes and constants become known, so that
// a lookup can be answered as it would have been at an earlier moment. A class's described
// members are made on their first use (ScriptClass.h), and their texts must then see the
// classes and constants that were known when the class was registered, not those known since.
#pragma once

#include <QtGlobal>

#include <limits>

// No horizon: lookups see everything known now.
inline constexpr quint64 kNoLookupHorizon = std::numeric_limits<quint64>::max();

// A new stamp, later than every stamp given before (any thread).
quint64 NextRegistryStamp();

// The stamp that the calling thread's class and constant lookups answer as of: what was
// known before it counts, what came at or after it does not. kNoLookupHorizon outside a
// TLookupHorizon.
quint64 LookupHorizon();

// Sets the calling thread's horizon for its lifetime and restores the one before.
class TLookupHorizon {
public:
  explicit TLookupHorizon(quint64 stamp);
  TLookupHorizon(const TLookupHorizon&) = delete;
  TLookupHorizon& operator=(const TLookupHorizon&) = delete;
  ~TLookupHorizon();

private:
  quint64 fOuter;
};
