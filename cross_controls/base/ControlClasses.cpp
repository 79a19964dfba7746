// The table of control classes that container factories make, and the animation library's
// maker of animation managers.
#include "cross_controls/base/ControlClasses.h"

#include "core/Exception.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/forms/ContainerAnimation.h"

#include <QHash>

namespace {

// Filled at start-up on the main thread, read by the factories on it.
QHash<QString, TControlClass>& classes()
{
  // Built on the first call, so a registration made during static initialisation finds a ready
  // table whatever the link order.
  static QHash<QString, TControlClass> table;
  return table;
}

TAnimationManagerMaker& animationMaker()
{
  // Stays nullptr until SetAnimationManagerMaker assigns through the returned reference.
  static TAnimationManagerMaker maker = nullptr;
  return maker;
}

} // namespace

void ControlClasses::Register(const QString& aClassName, TControlClass aClass)
{
  assertControlThread();
  // An existing entry under the same name is overwritten, so the last registration wins.
  classes().insert(aClassName, std::move(aClass));
}

void ControlClasses::Unregister(const QString& aClassName)
{
  assertControlThread();
  classes().remove(aClassName);
}

// The result points into the table itself: a later Register or Unregister can invalidate it, so
// copy the class to keep it longer.
const TControlClass* ControlClasses::Find(const QString& aClassName)
{
  const auto found = classes().constFind(aClassName);
  return found == classes().cend() ? nullptr : &*found;
}

void ControlClasses::RaiseNotRegistered(const QString& aClassName)
{
  throw Exception(QStringLiteral("Control class %1 is not registered").arg(aClassName));
}

void ControlClasses::SetAnimationManagerMaker(TAnimationManagerMaker aMaker)
{
  assertControlThread();
  animationMaker() = aMaker;
}

TAnimationManagerMaker ControlClasses::AnimationManagerMaker()
{
  return animationMaker();
}

TControlClassScope::TControlClassScope(const QString& aClassName, TControlClass aClass) : fName(aClassName)
{
  // The copy must come before Register, which overwrites the entry that previous points to.
  if (const TControlClass* previous = ControlClasses::Find(aClassName))
    fPrevious = std::make_unique<TControlClass>(*previous);
  ControlClasses::Register(aClassName, std::move(aClass));
}

TControlClassScope::~TControlClassScope()
{
  // Nested scopes on one name must end in reverse order: with A registered, then scopes for B and
  // C, unwinding restores B, then A.
  if (fPrevious)
    ControlClasses::Register(fName, std::move(*fPrevious));
  else
    ControlClasses::Unregister(fName);
}
