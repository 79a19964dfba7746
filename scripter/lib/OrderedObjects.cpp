// The object stack and queue: their shared operations and their descriptions for scripts.
#include "scripter/lib/OrderedObjects.h"

#include "core/ObjectValue.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"

using namespace Qt::StringLiterals;

// Turns one list kept in order of arrival into either a stack or a queue. The end to take from is
// chosen in next() alone, and Remove, Extract and Peek all go through it, so they agree on the
// object and on the error when empty. Scripts reach both classes through one template description
// that varies just the class and the names of the add and remove methods.
TOrderedObjects::~TOrderedObjects()
{
  // Stays in scope until the destructor returns, so it spans the Clear below.
  const TFreeingOwner freeing(this);
  fItems.Clear();
}

qint32 TOrderedObjects::next() const
{
  const qint32 count = Count();
  // Tested first because an empty stack would otherwise yield index -1.
  if (count == 0)
    throw EListError(u"Unbalanced stack or queue operation"_s);
  // With three items a stack takes index 2 and a queue index 0.
  return fLastFirst ? count - 1 : 0;
}

namespace {

// The index counts from the oldest item in both classes, so index 0 of a stack is the last one to
// be popped.
TVariant itemAt(TOrderedObjects& items, qint32 index)
{
  return VarFromObject(items.Get(index));
}

// The description of a stack or queue C, whose add and remove are named as given.
template <typename C> TClassInfo describe(const QString& name, const QString& add, const QString& remove)
{
  return TClassBuilder<C>(name, u"scripter"_s, &TObjectClassInfo())
      .template Constructor<>(u"Create()"_s)
      .template Enumerator<TIndexEnumerator<TOrderedObjects, &itemAt>>()
      .template Method<&TOrderedObjects::Add>(add + u"(AObject: TObject)"_s)
      .template Method<&TOrderedObjects::Remove>(remove + u"()"_s)
      .template Method<&TOrderedObjects::Extract>(u"Extract(): TObject"_s)
      .template Method<&TOrderedObjects::Peek>(u"Peek(): TObject"_s)
      .template Method<&TOrderedObjects::Clear>(u"Clear()"_s)
      .template Property<&TOrderedObjects::Count>(u"Count"_s, u"integer"_s)
      .template Property<&TOrderedObjects::OwnsObjects, &TOrderedObjects::SetOwnsObjects>(u"OwnsObjects"_s,
                                                                                          u"boolean"_s)
      .Build();
}

} // namespace

const TClassInfo& TObjectStack::ScriptClassInfo()
{
  static const TFiledClass filed(describe<TObjectStack>(u"TObjectStack"_s, u"Push"_s, u"Pop"_s));
  return filed.Info;
}

const TClassInfo& TObjectQueue::ScriptClassInfo()
{
  static const TFiledClass filed(describe<TObjectQueue>(u"TObjectQueue"_s, u"Enqueue"_s, u"Dequeue"_s));
  return filed.Info;
}
