// TCustomControl: construction and destruction, the place in the tree, the node and native
// properties, and its script class (the table at the end).
#include "cross_controls/base/CustomControl.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/StrUtils.h"
#include "core/TypeCast.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/Control.h"
#include "cross_controls/base/ControlContainer.h"
#include "cross_controls/base/ControlProperties_p.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "platform/GuiPlatform.h"
#include "scripter/ClassBuilder.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Native positions and sizes stay within this magnitude, the largest widget size the desktop
// toolkit takes: a truncated script number never overflows an int, nor does a position plus
// a size.
constexpr int kNativeCoordinateLimit = (1 << 24) - 1;

// A number truncated toward zero into the native coordinate range (NaN gives 0).
int truncatedCoordinate(float value)
{
  if (std::isnan(value))
    return 0;
  const float limit = float(kNativeCoordinateLimit);
  return int(std::clamp(std::trunc(value), -limit, limit));
}

TCustomControl* controlOf(TObject* object)
{
  return cachedCast<TCustomControl>(object);
}

bool lists(const IControlContainer& container, const TCustomControl& control)
{
  for (int i = 0; i < container.ChildCount(); ++i)
    if (container.Child(i) == &control)
      return true;
  return false;
}

} // namespace

TCustomControl::TCustomControl(TObject* aOwner) : fOwnNode(std::make_unique<TFlexBox>())
{
  assertControlThread();
  fFlexBox = fOwnNode.get();
  if (TCustomControl* owner = controlOf(aOwner)) {
    fOwner.reset(owner);
    SetInterf(owner->Interf());
  }
}

void TCustomControl::SetOwnScreen(IControlScreen* aSelf)
{
  assertControlThread();
  if (!Owner())
    SetInterf(aSelf);
}

TCustomControl::~TCustomControl()
{
  assertControlThread();
  // 1. The owner container lets the control go; the node is freed with the control.
  if (auto* container = cachedCast<IControlContainer>(fOwner.object()))
    container->DeleteChild(*this);
  TakeNodeBack();
  fFlexBox = nullptr;
  fOwnNode.reset();
  // 2. The native control.
  if (fObj) {
    fObj->setNativeParent(nullptr);
    fObj.reset();
  }
  // 3. The screen's focus control falls back to the owner; the keyboard focus stays where it
  // is. A screen that is its own screen is past its screen part here and reads as none.
  if (IControlScreen* screen = Interf(); screen && screen->GetFocusControl() == this)
    screen->setSoftFocusControl(Owner());
}

TCustomControl* TCustomControl::createForScript(TObject* aOwner)
{
  Q_ASSERT_X(TGuiPlatform::installed(), "TCustomControl", "controls need an installed platform");
  auto control = std::make_unique<TCustomControl>(aOwner);
  control->SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel));
  return control.release();
}

void TCustomControl::SetObj(std::unique_ptr<TNativeControl> aObj)
{
  assertControlThread();
  fObj = std::move(aObj);
}

// --- Place in the tree ---

TCustomControl* TCustomControl::Owner() const
{
  return cachedCast<TCustomControl>(fOwner.object());
}

void TCustomControl::setOwner(TCustomControl* aValue)
{
  assertControlThread();
  if (aValue == Owner())
    return;
  // A control never becomes its own owner or the owner of a control above it, as it never
  // moves below itself: the walks up the owners (SetParent, the screen's search) would never
  // end.
  for (const TCustomControl* above = aValue; above; above = above->Owner())
    if (above == this)
      return;
  // A container that lists the control lets it go first, as a script's Delete does, so that no
  // list keeps a control it no longer owns; the screen then keeps it, as it keeps detached
  // controls (without a screen it is the script's to free).
  if (auto* container = fOwner.as<IControlContainer>(); container && lists(*container, *this)) {
    container->DeleteChild(*this);
    if (IControlScreen* screen = Interf())
      screen->KeepDetached(*this);
  }
  fOwner.reset(aValue);
}

IControlScreen* TCustomControl::Interf() const
{
  return cachedCast<IControlScreen>(fInterf.object());
}

void TCustomControl::SetInterf(IControlScreen* aValue)
{
  assertControlThread();
  fInterf.reset(cachedCast<TObject>(aValue));
}

bool TCustomControl::Initialized() const
{
  return fInitialized;
}

TNativeControl* TCustomControl::Obj() const
{
  return fObj.get();
}

void TCustomControl::SetParent(TNativeControl* p)
{
  assertControlThread();
  if (fInitialized && p)
    return;
  if (fObj)
    fObj->setNativeParent(p);
  fInitialized = p != nullptr;
}

void TCustomControl::SetParent(TCustomControl* p)
{
  assertControlThread();
  auto* target = dynamic_cast<IControlContainer*>(p);
  auto* owner = fOwner.as<IControlContainer>();
  if (!target || !owner || !owner->HasChildren())
    return;
  // A control never moves into itself or below itself: its node would become its own
  // ancestor.
  for (const TCustomControl* above = p; above; above = above->Owner())
    if (above == this)
      return;
  owner->MoveChildTo(*this, *target);
  // The control follows the move, so that removal, destruction and focus navigation see the
  // container that lists it.
  fOwner.reset(p);
  SetInterf(p->Interf());
  if (fObj) {
    fObj->setNativeParent(p->Obj());
    fInitialized = p->Obj() != nullptr;
  }
}

TCustomControl* TCustomControl::getSelf()
{
  return this;
}

void TCustomControl::bringToFront()
{
  assertControlThread();
  if (auto* container = fOwner.as<IControlContainer>())
    container->BringChildToFront(*this);
}

// --- The node ---

TFlexBox* TCustomControl::FlexBox() const
{
  return fFlexBox;
}

void TCustomControl::PlaceNode(TFlexBox& aParent, int aIndex)
{
  assertControlThread();
  // Insert refuses a node that has a parent already and then changes nothing, so the node
  // stays the control's own.
  aParent.Insert(aIndex, fFlexBox);
  (void)fOwnNode.release();
}

void TCustomControl::TakeNodeBack()
{
  assertControlThread();
  if (fOwnNode || !fFlexBox)
    return;
  TFlexBox* parent = fFlexBox->Parent();
  Q_ASSERT_X(parent, "TCustomControl::TakeNodeBack", "a node the control does not own has a parent");
  fOwnNode = parent->Extract(parent->IndexOf(fFlexBox));
}

// --- Published properties ---

const TVariant& TCustomControl::Data() const
{
  return fData;
}

void TCustomControl::SetData(const TVariant& aValue)
{
  fData = aValue;
}

int TCustomControl::CalculatedWidth() const
{
  return fObj ? fObj->bounds().width() : 0;
}

int TCustomControl::CalculatedHeight() const
{
  return fObj ? fObj->bounds().height() : 0;
}

float TCustomControl::GetWidth() const
{
  return float(CalculatedWidth());
}

float TCustomControl::GetHeight() const
{
  return float(CalculatedHeight());
}

void TCustomControl::setNativeBounds(const QRect& bounds)
{
  assertControlThread();
  // A rectangle the native control has already is not set again: the layout pass places every
  // control on each pass, and most keep their place when one control changes.
  if (fObj && fObj->bounds() != bounds)
    fObj->setBounds(bounds);
}

void TCustomControl::SetNativeBounds(float aLeft, float aTop, float aWidth, float aHeight)
{
  setNativeBounds(QRect(truncatedCoordinate(aLeft),
                        truncatedCoordinate(aTop),
                        truncatedCoordinate(aWidth),
                        truncatedCoordinate(aHeight)));
}

void TCustomControl::SetWidth(float aValue)
{
  const QRect b = fObj ? fObj->bounds() : QRect();
  setNativeBounds(QRect(b.x(), b.y(), truncatedCoordinate(aValue), b.height()));
}

void TCustomControl::SetHeight(float aValue)
{
  const QRect b = fObj ? fObj->bounds() : QRect();
  setNativeBounds(QRect(b.x(), b.y(), b.width(), truncatedCoordinate(aValue)));
}

float TCustomControl::Left() const
{
  return fObj ? float(fObj->bounds().x()) : 0;
}

void TCustomControl::SetLeft(float aValue)
{
  const QRect b = fObj ? fObj->bounds() : QRect();
  setNativeBounds(QRect(truncatedCoordinate(aValue), b.y(), b.width(), b.height()));
}

float TCustomControl::Top() const
{
  return fObj ? float(fObj->bounds().y()) : 0;
}

void TCustomControl::SetTop(float aValue)
{
  const QRect b = fObj ? fObj->bounds() : QRect();
  setNativeBounds(QRect(b.x(), truncatedCoordinate(aValue), b.width(), b.height()));
}

TPositionType TCustomControl::PositionType() const
{
  return fFlexBox->PositionType();
}

void TCustomControl::SetPositionType(TPositionType aValue)
{
  assertControlThread();
  fFlexBox->SetPositionType(aValue);
}

float TCustomControl::FlexGrow() const
{
  return fFlexBox->FlexGrow();
}

void TCustomControl::SetFlexGrow(float aValue)
{
  assertControlThread();
  fFlexBox->SetFlexGrow(aValue);
  if (aValue > 0)
    SetAutosize(false);
}

float TCustomControl::FlexShrink() const
{
  return fFlexBox->FlexShrink();
}

void TCustomControl::SetFlexShrink(float aValue)
{
  assertControlThread();
  fFlexBox->SetFlexShrink(aValue);
}

float TCustomControl::FlexBasis() const
{
  return fFlexBox->FlexBasis().FValue;
}

void TCustomControl::SetFlexBasis(float aValue)
{
  assertControlThread();
  fFlexBox->SetFlexBasis(TValue(aValue));
}

float TCustomControl::SizeLimit(TSizeLimit aLimit) const
{
  switch (aLimit) {
  case TSizeLimit::MinWidth: return fFlexBox->MinWidth().FValue;
  case TSizeLimit::MaxWidth: return fFlexBox->MaxWidth().FValue;
  case TSizeLimit::MinHeight: return fFlexBox->MinHeight().FValue;
  case TSizeLimit::MaxHeight: return fFlexBox->MaxHeight().FValue;
  }
  return kFlexUndefined;
}

void TCustomControl::SetSizeLimit(TSizeLimit aLimit, float aValue)
{
  assertControlThread();
  const TValue value = aValue > 0 ? TValue(aValue) : TValue::Undefined();
  switch (aLimit) {
  case TSizeLimit::MinWidth: fFlexBox->SetMinWidth(value); return;
  case TSizeLimit::MaxWidth: fFlexBox->SetMaxWidth(value); return;
  case TSizeLimit::MinHeight: fFlexBox->SetMinHeight(value); return;
  case TSizeLimit::MaxHeight: fFlexBox->SetMaxHeight(value); return;
  }
}

float TCustomControl::Margin(TEdge aEdge) const
{
  switch (aEdge) {
  case TEdge::Left: return fFlexBox->MarginLeft().FValue;
  case TEdge::Top: return fFlexBox->MarginTop().FValue;
  case TEdge::Right: return fFlexBox->MarginRight().FValue;
  case TEdge::Bottom: return fFlexBox->MarginBottom().FValue;
  case TEdge::Start: return fFlexBox->MarginStart().FValue;
  case TEdge::Stop: return fFlexBox->MarginStop().FValue;
  default: return kFlexUndefined;
  }
}

void TCustomControl::SetMargin(TEdge aEdge, float aValue)
{
  assertControlThread();
  const TValue value = aValue >= 0 ? TValue(aValue) : TValue::Undefined();
  switch (aEdge) {
  case TEdge::Left: fFlexBox->SetMarginLeft(value); return;
  case TEdge::Top: fFlexBox->SetMarginTop(value); return;
  case TEdge::Right: fFlexBox->SetMarginRight(value); return;
  case TEdge::Bottom: fFlexBox->SetMarginBottom(value); return;
  case TEdge::Start: fFlexBox->SetMarginStart(value); return;
  case TEdge::Stop: fFlexBox->SetMarginStop(value); return;
  default: return;
  }
}

TAlign TCustomControl::AlignSelf() const
{
  return fFlexBox->AlignSelf();
}

void TCustomControl::SetAlignSelf(TAlign aValue)
{
  assertControlThread();
  fFlexBox->SetAlignSelf(aValue);
}

TDirection TCustomControl::Direction() const
{
  return fFlexBox->Direction();
}

void TCustomControl::SetDirection(TDirection aValue)
{
  assertControlThread();
  fFlexBox->SetDirection(aValue);
}

// --- Public properties ---

bool TCustomControl::Enabled() const
{
  return fObj && fObj->isEnabled();
}

void TCustomControl::setEnabled(bool aValue)
{
  assertControlThread();
  if (fObj && fObj->isEnabled() != aValue)
    fObj->setEnabled(aValue);
}

bool TCustomControl::Visible() const
{
  return fObj && fObj->isVisible();
}

void TCustomControl::setVisible(bool aValue)
{
  assertControlThread();
  if (fObj && fObj->isVisible() != aValue)
    fObj->setVisible(aValue);
  fFlexBox->SetDisplay(aValue ? TDisplay::Flex : TDisplay::None);
}

int TCustomControl::flexOrder() const
{
  return fFlexOrder;
}

void TCustomControl::SetflexOrder(int aValue)
{
  fFlexOrder = aValue;
}

int TCustomControl::flexPriority() const
{
  return fFlexPriority;
}

void TCustomControl::SetflexPriority(int aValue)
{
  fFlexPriority = aValue;
}

// --- Script class ---

namespace {

using C = TCustomControl;

// The members the handler answers, by lower-cased name. ORDER MATTERS: needsNamedControl.
enum class TControlMember : quint8 { Enabled, Visible, Focusable, Autosize, Focused, FlexOrder, FlexPriority };

const QHash<QString, TControlMember>& controlMembers()
{
  static const QHash<QString, TControlMember> members = {
      {u"enabled"_s, TControlMember::Enabled},
      {u"visible"_s, TControlMember::Visible},
      {u"focusable"_s, TControlMember::Focusable},
      {u"autosize"_s, TControlMember::Autosize},
      {u"focused"_s, TControlMember::Focused},
      {u"flexorder"_s, TControlMember::FlexOrder},
      {u"flexpriority"_s, TControlMember::FlexPriority},
  };
  return members;
}

// The members up to Focused are those of a named control (TControl); other controls leave them
// to the registered properties.
bool needsNamedControl(TControlMember member)
{
  return member <= TControlMember::Focused;
}

// Reads or writes one member on the main thread; false for a name it does not answer.
bool answerControlMember(C& control, TMemberCall& call)
{
  const auto found = controlMembers().constFind(lowerCase(call.Name));
  if (found == controlMembers().cend())
    return false;
  if (needsNamedControl(*found) && !dynamic_cast<TControl*>(&control))
    return false;
  TVariant& value = call.Result;
  if (!call.IsSetter) {
    switch (*found) {
    case TControlMember::Enabled: value = TVariant(control.Enabled()); break;
    case TControlMember::Visible: value = TVariant(control.Visible()); break;
    case TControlMember::Focusable: value = TVariant(control.GetFocusable()); break;
    case TControlMember::Autosize: value = TVariant(control.GetAutosize()); break;
    case TControlMember::Focused: value = TVariant(control.GetFocused()); break;
    case TControlMember::FlexOrder: value = TVariant(qint32(control.flexOrder())); break;
    case TControlMember::FlexPriority: value = TVariant(qint32(control.flexPriority())); break;
    }
    return true;
  }
  switch (*found) {
  case TControlMember::Enabled: control.setEnabled(varToBoolean(value)); break;
  case TControlMember::Visible: control.setVisible(varToBoolean(value)); break;
  case TControlMember::Focusable: control.SetFocusable(varToBoolean(value)); break;
  case TControlMember::Autosize: control.SetAutosize(varToBoolean(value)); break;
  case TControlMember::Focused: break; // accepted, and nothing is set
  case TControlMember::FlexOrder: control.SetflexOrder(varToInteger(value)); break;
  case TControlMember::FlexPriority: control.SetflexPriority(varToInteger(value)); break;
  }
  return true;
}

C* self(TObject* object)
{
  return static_cast<C*>(object);
}

// A Single property read and written through a reader and a writer of the control.
template <float (C::*Get)() const> TVariant readSingle(TObject* object)
{
  return TVariant::single((self(object)->*Get)());
}
template <void (C::*Set)(float)> void writeSingle(TObject* object, const TVariant& value)
{
  (self(object)->*Set)(FlexToSingle(varToDouble(value)));
}
template <int (C::*Get)() const> TVariant readPixels(TObject* object)
{
  return TVariant::single(float((self(object)->*Get)()));
}
template <TSizeLimit Limit> TVariant readLimit(TObject* object)
{
  return TVariant::single(self(object)->SizeLimit(Limit));
}
template <TSizeLimit Limit> void writeLimit(TObject* object, const TVariant& value)
{
  self(object)->SetSizeLimit(Limit, FlexToSingle(varToDouble(value)));
}
template <TEdge Edge> TVariant readMargin(TObject* object)
{
  return TVariant::single(self(object)->Margin(Edge));
}
template <TEdge Edge> void writeMargin(TObject* object, const TVariant& value)
{
  self(object)->SetMargin(Edge, FlexToSingle(varToDouble(value)));
}
template <bool (C::*Get)() const> TVariant readBoolean(TObject* object)
{
  return TVariant((self(object)->*Get)());
}
template <void (C::*Set)(bool)> void writeBoolean(TObject* object, const TVariant& value)
{
  (self(object)->*Set)(varToBoolean(value));
}
TVariant readData(TObject* object)
{
  return self(object)->Data();
}
void writeData(TObject* object, const TVariant& value)
{
  self(object)->SetData(value);
}

void setEnabledMethod(C* control, bool aValue)
{
  control->setEnabled(aValue);
}
void setVisibleMethod(C* control, bool aValue)
{
  control->setVisible(aValue);
}
C* ownerMethod(C* control)
{
  return control->Owner();
}
C* getSelfMethod(C* control)
{
  return control->getSelf();
}
void setOwnerMethod(C* control, C* aValue)
{
  control->setOwner(aValue);
}
// Scripts hold no native windows: nil detaches the native control, a control moves the
// control into that container.
void setParentMethod(C* control, C* p)
{
  if (p)
    control->SetParent(p);
  else
    control->SetParent(static_cast<TNativeControl*>(nullptr));
}
void updateSizeMethod(C* control)
{
  control->UpdateSize();
}

} // namespace

const TClassInfo& TCustomControl::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TCustomControl"_s, u"cross_controls"_s, &TObjectClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject)"_s)
      .Handler(&mainThreadHandler<C, &answerControlMember>)
      .Property(u"enabled"_s, u"boolean"_s, onMainThread<&readBoolean<&C::Enabled>>, onMainThread<&writeBoolean<&C::setEnabled>>)
      .Property(u"visible"_s, u"boolean"_s, onMainThread<&readBoolean<&C::Visible>>, onMainThread<&writeBoolean<&C::setVisible>>)
      .Property(u"focusable"_s, u"boolean"_s, onMainThread<&readBoolean<&C::GetFocusable>>, onMainThread<&writeBoolean<&C::SetFocusable>>)
      .Property(u"autosize"_s, u"boolean"_s, onMainThread<&readBoolean<&C::GetAutosize>>, onMainThread<&writeBoolean<&C::SetAutosize>>)
      .Method<onMainThread<&setEnabledMethod>>(u"setEnabled(aValue: Boolean)"_s)
      .Method<onMainThread<&setVisibleMethod>>(u"setVisible(aValue: Boolean)"_s)
      .Method<onMainThread<&ownerMethod>>(u"Owner(): TCustomControl"_s)
      .Method<onMainThread<&getSelfMethod>>(u"getSelf(): TCustomControl"_s)
      // The public methods scripts reach besides.
      .Method<onMainThread<&setOwnerMethod>>(u"setOwner(aValue: TCustomControl)"_s)
      .Method<onMainThread<&setParentMethod>>(u"SetParent(p: TCustomControl)"_s)
      .Method<onMainThread<&updateSizeMethod>>(u"UpdateSize()"_s)
      // The published properties.
      .Property(u"Data"_s, u"Variant"_s, onMainThread<&readData>, onMainThread<&writeData>)
      .Property(u"CalculatedWidth"_s, u"Single"_s, onMainThread<&readPixels<&C::CalculatedWidth>>, nullptr)
      .Property(u"CalculatedHeight"_s, u"Single"_s, onMainThread<&readPixels<&C::CalculatedHeight>>, nullptr)
      .Property(u"Width"_s, u"Single"_s, onMainThread<&readSingle<&C::GetWidth>>, onMainThread<&writeSingle<&C::SetWidth>>)
      .Property(u"Height"_s, u"Single"_s, onMainThread<&readSingle<&C::GetHeight>>, onMainThread<&writeSingle<&C::SetHeight>>)
      .Property(u"Left"_s, u"Single"_s, onMainThread<&readSingle<&C::Left>>, onMainThread<&writeSingle<&C::SetLeft>>)
      .Property(u"Top"_s, u"Single"_s, onMainThread<&readSingle<&C::Top>>, onMainThread<&writeSingle<&C::SetTop>>)
      .Property(u"PositionType"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TPositionType, &C::PositionType>>,
                onMainThread<&writeEnumProperty<C, TPositionType, &C::SetPositionType, TPositionType::Absolute>>)
      .Property(u"FlexGrow"_s, u"Single"_s, onMainThread<&readSingle<&C::FlexGrow>>, onMainThread<&writeSingle<&C::SetFlexGrow>>)
      .Property(u"FlexShrink"_s, u"Single"_s, onMainThread<&readSingle<&C::FlexShrink>>, onMainThread<&writeSingle<&C::SetFlexShrink>>)
      .Property(u"FlexBasis"_s, u"Single"_s, onMainThread<&readSingle<&C::FlexBasis>>, onMainThread<&writeSingle<&C::SetFlexBasis>>)
      .Property(u"MaxWidth"_s, u"Single"_s, onMainThread<&readLimit<TSizeLimit::MaxWidth>>, onMainThread<&writeLimit<TSizeLimit::MaxWidth>>)
      .Property(u"MinWidth"_s, u"Single"_s, onMainThread<&readLimit<TSizeLimit::MinWidth>>, onMainThread<&writeLimit<TSizeLimit::MinWidth>>)
      .Property(u"MaxHeight"_s, u"Single"_s, onMainThread<&readLimit<TSizeLimit::MaxHeight>>, onMainThread<&writeLimit<TSizeLimit::MaxHeight>>)
      .Property(u"MinHeight"_s, u"Single"_s, onMainThread<&readLimit<TSizeLimit::MinHeight>>, onMainThread<&writeLimit<TSizeLimit::MinHeight>>)
      .Property(u"AlignSelf"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TAlign, &C::AlignSelf>>,
                onMainThread<&writeEnumProperty<C, TAlign, &C::SetAlignSelf, TAlign::SpaceAround>>)
      .Property(u"Direction"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TDirection, &C::Direction>>,
                onMainThread<&writeEnumProperty<C, TDirection, &C::SetDirection, TDirection::RTL>>)
      .Property(u"MarginLeft"_s, u"Single"_s, onMainThread<&readMargin<TEdge::Left>>, onMainThread<&writeMargin<TEdge::Left>>)
      .Property(u"MarginRight"_s, u"Single"_s, onMainThread<&readMargin<TEdge::Right>>, onMainThread<&writeMargin<TEdge::Right>>)
      .Property(u"MarginTop"_s, u"Single"_s, onMainThread<&readMargin<TEdge::Top>>, onMainThread<&writeMargin<TEdge::Top>>)
      .Property(u"MarginBottom"_s, u"Single"_s, onMainThread<&readMargin<TEdge::Bottom>>, onMainThread<&writeMargin<TEdge::Bottom>>)
      .Property(u"MarginStart"_s, u"Single"_s, onMainThread<&readMargin<TEdge::Start>>, onMainThread<&writeMargin<TEdge::Start>>)
      .Property(u"MarginStop"_s, u"Single"_s, onMainThread<&readMargin<TEdge::Stop>>, onMainThread<&writeMargin<TEdge::Stop>>)
      .Build());
  // clang-format on
  return filed.Info;
}
