// The name index of sets and sections: stored names (trimmed, lower-cased) to their objects,
// found from a text view without building a string when the view already has the stored form.
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <unordered_map>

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
  struct THash {
    using is_transparent = void;
    size_t operator()(QStringView name) const noexcept { return qHash(name); }
  };
  struct TEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
  };
  std::unordered_map<QString, T*, THash, TEqual> fMap;
};
