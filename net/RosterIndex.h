// The roster list's index: the first entry of each JID, found by a view of the key and its
// hash. Network thread only.
#pragma once

#include "net/ProbeIndex.h"

#include <QStringView>

#include <cstddef>
#include <cstring>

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
  // An entry's JID as the table compares it with a key: inline, four units a step, where Qt's
  // comparison costs a call and a set-up larger than the short keys it compares.
  struct TJidText {
    QStringView text;
    operator QStringView() const { return text; }
    friend bool operator==(TJidText jid, QStringView key)
    {
      const qsizetype n = key.size();
      if (jid.text.size() != n)
        return false;
      const char16_t* p = jid.text.utf16();
      const char16_t* q = key.utf16();
      qsizetype i = 0;
      for (; i + 4 <= n; i += 4)
        if (std::memcmp(p + i, q + i, 4 * sizeof(char16_t)) != 0)
          return false;
      for (; i < n; ++i)
        if (p[i] != q[i])
          return false;
      return true;
    }
  };
  struct TJidOf {
    TJidText operator()(const TRoster& entry) const;
  };
  TProbeIndex<TRoster, QStringView, TJidOf> fTable;
};
