// The program's own table of hot-key atoms: a name gives a 16-bit identifier, the same one for
// every holder of that name, counted so that the identifier is free again once the last holder
// lets go. Global hot keys are registered under these identifiers (GlobalHotKeys.h).
//
// Main thread only.
#pragma once

#include <QHash>
#include <QString>

class THotKeyAtoms {
public:
  // Identifiers come from this range, the one string atoms have always used; the table holds at
  // most kLast - kFirst + 1 names at a time.
  static constexpr quint16 kFirst = 0xC000;
  static constexpr quint16 kLast = 0xFFFF;

  // The atom of the name (names match without regard to case, as atoms do), with one more
  // holder; 0 when the name is empty or the table is full.
  quint16 add(const QString& name);
  // One holder fewer; the atom is free once none is left. Unknown atoms are ignored.
  void remove(quint16 atom);
  // How many holders the atom has (0 when it is not in the table).
  int holders(quint16 atom) const;
  // The name the atom was added under (lower-cased); empty when it is not in the table.
  QString name(quint16 atom) const { return fByAtom.value(atom).Key; }
  int count() const { return int(fByAtom.size()); }

private:
  struct TEntry {
    QString Key;
    int Holders = 0;
  };
  QHash<QString, quint16> fByName;
  QHash<quint16, TEntry> fByAtom;
  quint16 fNext = kFirst;
};
