// TScriptConstTable, the constants one engine registers, by case-folded name. It remembers
// when each was registered and the values a later change replaced (RegistryStamp.h), so that
// a lookup made under a horizon reads the constant as it stood then.
#pragma once

#include "core/Variant.h"
#include "scripter/NameFilter.h"

#include <QHash>
#include <QString>

#include <vector>

class TScriptConstTable {
public:
  // The value of the folded name as of the calling thread's lookup horizon; false when the
  // name was not registered before it.
  bool Find(const QString& folded, TVariant& value) const;
  // Find with the name's filter key (TNameFilter::KeyOf(folded)): a name never registered is
  // answered here, inline, without a call or a hash lookup.
  bool Find(const QString& folded, size_t key, TVariant& value) const
  {
    return fFilter.MayHold(key) && findRegistered(folded, value);
  }
  // Whether the folded name is registered now, with its value.
  const TVariant* Current(const QString& folded) const;
  // Registers the folded name (or keeps it, when it is there already).
  void Add(const QString& folded, const TVariant& value);
  // The registered folded name's new value; false when it is not registered.
  bool Change(const QString& folded, const TVariant& value);

private:
  bool findRegistered(const QString& folded, TVariant& value) const;

  struct TEntry {
    TVariant Value;
    quint64 Since = 0; // the stamp of its registration
  };
  // A value a change replaced: what lookups under a horizon before At still read.
  struct TReplaced {
    QString Name;
    quint64 At = 0;
    TVariant Before;
  };
  QHash<QString, TEntry> fEntries;
  std::vector<TReplaced> fReplaced;
  TNameFilter fFilter; // every name ever registered
};
