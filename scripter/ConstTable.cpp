// The constants one engine registers: see ConstTable.h.
#include "scripter/ConstTable.h"

#include "scripter/RegistryStamp.h"

// Constants live in fEntries with their registration stamp, and Change logs each value it
// overwrites in fReplaced, so findRegistered can rebuild what a horizon saw.
bool TScriptConstTable::Find(const QString& folded, TVariant& value) const
{
  return Find(folded, TNameFilter::KeyOf(folded), value);
}

bool TScriptConstTable::findRegistered(const QString& folded, TVariant& value) const
{
  const auto found = fEntries.constFind(folded);
  if (found == fEntries.cend())
    return false;
  const quint64 horizon = LookupHorizon();
  if (found->Since >= horizon)
    return false;
  // The first change after the horizon replaced the value that was in force then.
  if (horizon != kNoLookupHorizon)
    for (const TReplaced& replaced : fReplaced)
      if (replaced.At > horizon && replaced.Name == folded) {
        // The log is in stamp order, so the first match is the right one: with changes at 5 and 9,
        // horizon 6 skips the first and returns the value replaced at 9.
        value = replaced.Before;
        return true;
      }
  value = found->Value;
  return true;
}

const TVariant* TScriptConstTable::Current(const QString& folded) const
{
  const auto found = fEntries.constFind(folded);
  return found == fEntries.cend() ? nullptr : &found->Value;
}

void TScriptConstTable::Add(const QString& folded, const TVariant& value)
{
  // A repeated registration keeps the first value and stamp.
  if (fEntries.contains(folded))
    return;
  fEntries.insert(folded, {value, NextRegistryStamp()});
  fFilter.Add(TNameFilter::KeyOf(folded));
}

bool TScriptConstTable::Change(const QString& folded, const TVariant& value)
{
  const auto found = fEntries.find(folded);
  if (found == fEntries.end())
    return false;
  // Since stays as it was, so older horizons still find the name and read the value saved here.
  fReplaced.push_back({folded, NextRegistryStamp(), found->Value});
  found->Value = value;
  return true;
}
