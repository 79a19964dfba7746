// Stand-ins for the container's tests: named leaves and containers with a generic native
// window, game panels and card items as the games library will make them, and the stand-in
// kinds the script cases make through the factories.
#pragma once

#include "tests/cross_controls/base/ControlFakes.h"

#include "cross_controls/base/GameControl.h"
#include "cross_controls/forms/Container.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace container_fakes {

using control_fakes::nativeControl;

// A named leaf; it notes its destruction and its measuring in the log it is given.
class TLeaf : public TControl {
public:
  TLeaf(TObject* aOwner, const QString& aName, QStringList* aLog = nullptr) : TControl(aOwner, aName), fLog(aLog)
  {
    SetObj(nativeControl());
  }
  ~TLeaf() override
  {
    if (fLog)
      fLog->append(u"free " + Name);
  }
  void UpdateSize() override
  {
    if (fLog)
      fLog->append(u"size " + Name);
  }

private:
  QStringList* fLog;
};

// A container with a generic native window.
class TBox : public TContainer {
public:
  explicit TBox(TObject* aOwner, const QString& aName = QString()) : TContainer(aOwner, aName)
  {
    SetObj(nativeControl());
  }
};

// A game panel: its updates go to the log.
class TFakeGamePanel : public TBox, public IGamePanel {
public:
  TFakeGamePanel(TObject* aOwner, const QString& aName, QStringList& aLog) : TBox(aOwner, aName), fLog(aLog) {}
  void Update(bool aFlag) override { fLog.append(Name + (aFlag ? u":true" : u":false")); }

private:
  QStringList& fLog;
};

// A game item, a card item or another.
class TFakeGameItem : public TLeaf, public IGameItem {
public:
  TFakeGameItem(TObject* aOwner, const QString& aName, bool aCardItem) : TLeaf(aOwner, aName), fCardItem(aCardItem) {}
  bool IsCardItem() const override { return fCardItem; }

private:
  bool fCardItem;
};

// The leaves and boxes reach scripts as named controls and containers; an engine given knows
// them as classes of its own (their properties and events, as the program's kinds have).
inline void fileStandInClasses(THtScriptParser* engine = nullptr)
{
  static const TFiledClass leaf(
      TClassBuilder<TLeaf>(QStringLiteral("TLeaf"), QStringLiteral("tests"), &TControl::ScriptClassInfo()).Build());
  static const TFiledClass box(
      TClassBuilder<TBox>(QStringLiteral("TBox"), QStringLiteral("tests"), &TContainer::ScriptClassInfo()).Build());
  if (engine) {
    engine->RegisterClass(leaf.Info);
    engine->RegisterClass(box.Info);
  }
}

// Makes a T owned by the container with the further arguments and appends it.
template <class T, class... A> T& add(TContainer& container, A&&... args)
{
  auto made = std::make_unique<T>(&container, std::forward<A>(args)...);
  T& control = *made;
  container.AddControl(std::move(made));
  return control;
}

// The names of the children in order, joined with ",".
inline QString childNames(const TContainer& container)
{
  QStringList names;
  for (int i = 0; i < container.Count(); ++i) {
    const auto* control = dynamic_cast<const TControl*>(container.Children(i));
    names.append(control ? control->Name : QStringLiteral("?"));
  }
  return names.join(u',');
}

// Whether the i-th child's node is the i-th child node of the container's node, for every i.
inline bool childrenMatchNodes(const TContainer& container)
{
  if (container.FlexBox()->ChildCount() != container.Count())
    return false;
  for (int i = 0; i < container.Count(); ++i)
    if (container.FlexBox()->GetChild(i) != container.Children(i)->FlexBox())
      return false;
  return true;
}

} // namespace container_fakes
