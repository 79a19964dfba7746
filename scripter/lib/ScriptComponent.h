// TComponent, an object that may own others: an owner frees its components with itself, a
// component freed first leaves its owner, and names are unique among an owner's components.
#pragma once

#include "scripter/OwnedObject.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptOwned.h"

#include <QList>
#include <QString>

class TComponent : public TObject, public IScriptOwned {
public:
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return fOwner; }
  // The engine leaves a component made with an owner to its owner.
  const TObject* ScriptOwner() const override { return fOwner; }
  QString Name() const { return fName; }
  // "'%s' is not a valid component name" unless empty or an identifier; "A component named
  // %s already exists" when another component of the owner has it (without regard to case).
  void SetName(const QString& name);
  qint32 ComponentCount() const { return qint32(fComponents.size()); }
  // "List index out of bounds (%d)" outside 0 .. ComponentCount - 1.
  TComponent* Component(qint32 index) const;
  qint32 ComponentIndex() const { return fOwner ? qint32(fOwner->fComponents.indexOf(this)) : -1; }
  TComponent* FindComponent(const QString& name) const;
  // Makes this the owner of component (taking it from its former owner).
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees every component this one owns.
  void DestroyComponents();

  qint32 Tag = 0;

  static const TClassInfo& ScriptClassInfo();

private:
  TComponent* fOwner = nullptr;
  QString fName;
  QList<TComponent*> fComponents; // owned; each leaves the list when freed
};
