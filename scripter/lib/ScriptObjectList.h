// TObjectList, the list that owns its objects unless told otherwise (OwnsObjects): removing
// an item frees its object, Extract hands it over, and an object freed elsewhere leaves the
// list. Everything else it has of TList.
#pragma once

#include "scripter/ScriptList.h"

class TObjectList : public TList {
public:
  TObjectList() : TList(true) {}

  bool Contains(TObject* item) const { return IndexOf(item) >= 0; }
  bool OwnsObjects() const noexcept { return fItems.OwnsObjects; }
  void SetOwnsObjects(bool value) { fItems.OwnsObjects = value; }

  static const TClassInfo& ScriptClassInfo();
};
