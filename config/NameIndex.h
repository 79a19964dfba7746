// The name index of sets and sections: stored names (trimmed, lower-cased) to their objects,
// found from a text view without building a string when the view already has the stored form.
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <unordered_map>

// Hashing and equality of stored texts that also take a view, so that an unordered map keyed
// by QString is searched without building a string (qHash gives a QString and its view the
// same hash).
struct TStringViewHash {
  using is_transparent = void;
  // Deliberately not noexcept: libstdc++ then keeps each node's hash, and a search no longer
  // hashes the stored texts of its bucket's other nodes again to tell where the bucket ends.
  size_t operator()(QStringView text) const { return qHash(text); }
};
struct TStringViewEqual {
  using is_transparent = void;
  bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

template <class T> class TNameIndex {
public:
  T* find(QStringView storedName) const
  {
    const auto found = fMap.find(storedName);
    return found == fMap.end() ? nullptr : found->second;
  }
  void insert(const QString& storedName, T* object) { fMap.emplace(storedName, object); }
  void erase(QStringView storedName)
  {
    const auto found = fMap.find(storedName);
    if (found != fMap.end())
      fMap.erase(found);
  }
  void clear() { fMap.clear(); }

private:
  std::unordered_map<QString, T*, TStringViewHash, TStringViewEqual> fMap;
};
