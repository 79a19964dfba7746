// The description of TObjectList for scripts.
#include "scripter/lib/ScriptObjectList.h"

#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

// Describes to scripts what TObjectList adds to TList: Create, Contains and a writable
// OwnsObjects. The description is built on the first call and shared by later ones.
const TClassInfo& TObjectList::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TObjectList>(u"TObjectList"_s, u"scripter"_s, &TList::ScriptClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&TObjectList::Contains>(u"Contains(Item: TObject): boolean"_s)
          .Property<&TObjectList::OwnsObjects, &TObjectList::SetOwnsObjects>(u"OwnsObjects"_s, u"boolean"_s)
          .Build());
  return filed.Info;
}
