// The control classes that a container's factories make, by script class name ("TButton",
// "TPanel", "TCardsExPanel", ...). The libraries that build a kind register its creator once at
// start-up (the leaf controls, panels and scroll boxes here, the chat panel in rooms/, the game
// panels in games/); a factory of a kind nobody registered raises "Control class %s is not
// registered" with the class name.
//
// The table is process-wide and filled before any script runs, like the script classes
// themselves; tests that register a stand-in kind take it out again with TControlClassScope.
//
// Main thread only.
#pragma once

#include "core/Variant.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TContainer;
class TCustomControl;

// A factory's arguments in the order of its declaration, each with its default filled in when
// the script left it out (the factories with a variable number of arguments fill theirs too).
using TControlArgs = QList<TVariant>;

struct TControlClass {
  // Makes the control with aOwner as its owner and does what the factory does before the
  // control joins aOwner's children (its defaults, its size limits, its content). The
  // container appends what it returns.
  std::function<std::unique_ptr<TCustomControl>(TContainer& aOwner, const TControlArgs& aArgs)> Create;
  // What the factory does once the control is among the children (the lists fill their items
  // here); may be empty.
  std::function<void(TCustomControl& aControl, const TControlArgs& aArgs)> AfterAdd;
};

namespace ControlClasses {

// Registers (or replaces) the creator of a class.
void Register(const QString& aClassName, TControlClass aClass);
void Unregister(const QString& aClassName);
// The class registered under that name; nullptr when none.
const TControlClass* Find(const QString& aClassName);
// "Control class %s is not registered", raised by a factory of an unregistered kind.
[[noreturn]] void RaiseNotRegistered(const QString& aClassName);

} // namespace ControlClasses

// Registers a class for the lifetime of the scope and restores what was registered before
// (tests' stand-ins).
class TControlClassScope {
public:
  TControlClassScope(const QString& aClassName, TControlClass aClass);
  ~TControlClassScope();
  TControlClassScope(const TControlClassScope&) = delete;
  TControlClassScope& operator=(const TControlClassScope&) = delete;

private:
  QString fName;
  std::unique_ptr<TControlClass> fPrevious;
};
