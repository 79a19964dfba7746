// The hot-key atom table: see HotKeyAtoms.h.
#include "platform/HotKeyAtoms.h"

quint16 THotKeyAtoms::add(const QString& name)
{
  if (name.isEmpty())
    return 0;
  const QString key = name.toLower();
  if (const auto found = fByName.constFind(key); found != fByName.cend()) {
    ++fByAtom[*found].Holders;
    return *found;
  }
  if (fByAtom.size() > kLast - kFirst)
    return 0;
  // The next free identifier after the last one given, so that a freed atom is not handed out
  // again at once (a late hot-key press of the old holder then finds no one).
  while (fByAtom.contains(fNext))
    fNext = fNext == kLast ? kFirst : quint16(fNext + 1);
  const quint16 atom = fNext;
  fNext = fNext == kLast ? kFirst : quint16(fNext + 1);
  fByName.insert(key, atom);
  fByAtom.insert(atom, {key, 1});
  return atom;
}

void THotKeyAtoms::remove(quint16 atom)
{
  const auto found = fByAtom.find(atom);
  if (found == fByAtom.end())
    return;
  if (--found->Holders > 0)
    return;
  fByName.remove(found->Key);
  fByAtom.erase(found);
}

int THotKeyAtoms::holders(quint16 atom) const
{
  const auto found = fByAtom.constFind(atom);
  return found == fByAtom.cend() ? 0 : found->Holders;
}
