// TComponent: ownership, names, and its description for scripts.
#include "scripter/lib/ScriptComponent.h"

#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

// Keeps a tree of components in which each has at most one owner; a component's fOwner and its
// owner's fComponents change together, in InsertComponent and RemoveComponent. The constructor
// joins an owner through InsertComponent, and the destructor frees the component's own components
// before it leaves its owner. SetName and InsertComponent both look for clashes with
// FindComponent, which keeps names unique within one owner. Scripts reach InsertComponent through
// a wrapper that adds a check of its own.
TComponent::TComponent(TComponent* owner)
{
  if (owner)
    owner->InsertComponent(this);
}

TComponent::~TComponent()
{
  // Must run while fComponents still exists: each owned component's destructor calls
  // RemoveComponent on this object.
  DestroyComponents();
  if (fOwner)
    fOwner->RemoveComponent(this);
}

namespace {

// ASCII letters, digits and underscore, with no digit in front: "a1" passes, "1a" fails. An empty
// name passes too, which lets SetName clear a name.
bool isIdentifier(const QString& name)
{
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
      return false;
  }
  return true;
}

// InsertComponent for scripts: the owner will free the component, so it must be one scripts
// may free (not a host's published object).
void insertComponent(TComponent* self, TComponent* component)
{
  // Null gets past this check and is then ignored by InsertComponent.
  if (component && !ScriptMayFreeObject(component))
    throw Exception(u"Object %1 cannot be freed"_s.arg(ClassInfoOf(component)->Name));
  self->InsertComponent(component);
}

} // namespace

void TComponent::SetName(const QString& name)
{
  if (name == fName)
    return;
  if (!isIdentifier(name))
    throw Exception(u"'%1' is not a valid component name"_s.arg(name));
  // Changing only the case, "edit" to "Edit", finds this component itself and is allowed.
  if (fOwner && !name.isEmpty())
    if (TComponent* same = fOwner->FindComponent(name); same && same != this)
      throw Exception(u"A component named %1 already exists"_s.arg(name));
  fName = name;
}

TComponent* TComponent::Component(qint32 index) const
{
  if (index < 0 || index >= ComponentCount())
    EListError::IndexError(index);
  return fComponents[index];
}

TComponent* TComponent::FindComponent(const QString& name) const
{
  // Several components may be unnamed, so an empty name identifies none of them.
  if (name.isEmpty())
    return nullptr;
  for (TComponent* component : fComponents)
    if (component->fName.compare(name, Qt::CaseInsensitive) == 0)
      return component;
  return nullptr;
}

// All checks come before the first change, so a refused component stays with its former owner
// under its old name. Null, or a component already owned here, changes nothing.
void TComponent::InsertComponent(TComponent* component)
{
  if (!component || component->fOwner == this)
    return;
  // An owner never comes to belong to one of its own components.
  for (TComponent* up = this; up; up = up->fOwner)
    if (up == component)
      throw Exception(u"A component cannot own itself or its owner"_s);
  // Unnamed components never clash, so an owner can hold many of them.
  if (!component->fName.isEmpty() && FindComponent(component->fName))
    throw Exception(u"A component named %1 already exists"_s.arg(component->fName));
  if (component->fOwner)
    component->fOwner->RemoveComponent(component);
  fComponents.append(component);
  component->fOwner = this;
}

// Only unlinks the component, which is not freed and has no owner afterwards. A component of
// another owner is left alone.
void TComponent::RemoveComponent(TComponent* component)
{
  if (component && component->fOwner == this) {
    fComponents.removeOne(component);
    component->fOwner = nullptr;
  }
}

// The loop ends because a component's destructor takes it out of this list through
// RemoveComponent. Reading the last entry afresh each round also copes with a destructor that
// frees siblings.
void TComponent::DestroyComponents()
{
  // Each component leaves the list as it is freed; the last is freed first.
  while (!fComponents.isEmpty())
    delete fComponents.last();
}

const TClassInfo& TComponent::ScriptClassInfo()
{
  // InsertComponent is bound to the free function above rather than to the member, so that script
  // calls pass its check.
  static const TFiledClass filed(TClassBuilder<TComponent>(u"TComponent"_s, u"scripter"_s, &TObjectClassInfo())
                                     .Constructor<TComponent*>(u"Create(AOwner: TObject)"_s)
                                     .Method<&TComponent::FindComponent>(u"FindComponent(AName: string): TComponent"_s)
                                     .Method<&insertComponent>(u"InsertComponent(AComponent: TComponent)"_s)
                                     .Method<&TComponent::RemoveComponent>(u"RemoveComponent(AComponent: TComponent)"_s)
                                     .Method<&TComponent::DestroyComponents>(u"DestroyComponents()"_s)
                                     .Property<&TComponent::Name, &TComponent::SetName>(u"Name"_s, u"string"_s)
                                     .Property<&TComponent::Owner>(u"Owner"_s, u"TComponent"_s)
                                     .Property<&TComponent::ComponentCount>(u"ComponentCount"_s, u"integer"_s)
                                     .Property<&TComponent::ComponentIndex>(u"ComponentIndex"_s, u"integer"_s)
                                     .Field<&TComponent::Tag>(u"Tag"_s, u"integer"_s)
                                     .Indexed(
                                         u"Components"_s,
                                         u"TComponent"_s,
                                         u"integer"_s,
                                         [](TObject* o, const TVariant& i) {
                                           return VarFromObject(
                                               static_cast<TComponent*>(o)->Component(varToInteger(i)));
                                         },
                                         nullptr,
                                         false)
                                     .Build());
  return filed.Info;
}
