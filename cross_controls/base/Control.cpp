// TControl: construction and destruction, announcements, focus moves, layout hooks, colours,
// the event writers, and its script class (the table at the end). The press machine is in
// ControlPress.cpp, the focus search in ControlFocus.cpp.
#include "cross_controls/base/Control.h"

#include "appcore/MainThreadCall.h"
#include "config/ConfigParam.h"
#include "core/TypeCast.h"
#include "cross_controls/base/ControlPopupMenu.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/forms/ControlTimer.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

// Computed positions further left or up than this are no placement of the layout pass (a
// node never laid out): the native control keeps its bounds.
constexpr float kFarthestPlacement = -10000;

TControl* controlOf(TCustomControl* control)
{
  return dynamic_cast<TControl*>(control);
}

} // namespace

TControl::TControl(TObject* aOwner, const QString& aName) : TCustomControl(aOwner), Name(aName.toLower().trimmed())
{
  assertControlThread();
}

TControl::~TControl()
{
  assertControlThread();
  fDestroying = true;
  // 1. No tick reaches the control from here on.
  fClickTimer.reset();
  StopAnnouncementTimer();
  // 2.
  if (TConfigParam* param = fParam.get(); param && param->getControl() == this)
    param->setControl(nullptr);
  // 3. The handler may not free the control again (fDestroying refuses it).
  onDestroy(this);
  // 4. The popup menu with its native menu; 5. the control base.
  fMenu.reset();
}

TControl* TControl::createForScript(TObject* aOwner, const QString& aName)
{
  Q_ASSERT_X(TGuiPlatform::installed(), "TControl", "controls need an installed platform");
  auto control = std::make_unique<TControl>(aOwner, aName);
  control->SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel));
  return control.release();
}

// --- Announcements ---

void TControl::Announcement(const QString& aText, int aLifetime, bool aInterupt)
{
  assertControlThread();
  if (IControlScreen* screen = Interf())
    screen->Announcement(aText, aLifetime, aInterupt);
}

void TControl::StartAnnouncementTimer(quint32 aInterval)
{
  assertControlThread();
  if (!fAnnouncementTimer)
    fAnnouncementTimer = std::make_unique<TControlTimer>(aInterval, [this] { AnnouncementTick(); });
  fAnnouncementTimer->Stop();
  fAnnouncementTimer->SetInterval(aInterval);
  fAnnouncementTimer->Start();
}

void TControl::AnnouncementTick()
{
  fAnnouncementTimer->Stop();
  AnnouncementExpired();
}

void TControl::StopAnnouncementTimer()
{
  assertControlThread();
  if (!fAnnouncementTimer)
    return;
  fAnnouncementTimer.reset(); // freeing stops it
  fSavedCaption.clear();
}

void TControl::AnnouncementExpired()
{
  assertControlThread();
  fSavedCaption.clear();
  StopAnnouncementTimer();
}

// --- Focus ---

void TControl::FocusNext()
{
  assertControlThread();
  if (TControl* target = controlOf(NextFocusable(this, false, false)))
    target->setFocus();
}

void TControl::FocusPrevious()
{
  assertControlThread();
  if (TControl* target = controlOf(PrevFocusable(this, false, false)))
    target->setFocus();
}

void TControl::ClearFocus()
{
  assertControlThread();
  if (IControlScreen* screen = Interf())
    screen->ClearActiveControl();
}

// --- Size and layout ---

void TControl::setSize(int aWidth, int aHeight)
{
  assertControlThread();
  SetWidth(float(aWidth));
  SetHeight(float(aHeight));
  SetSizeLimit(TSizeLimit::MinWidth, float(aWidth));
  SetSizeLimit(TSizeLimit::MinHeight, float(aHeight));
  SetSizeLimit(TSizeLimit::MaxWidth, float(aWidth));
  SetSizeLimit(TSizeLimit::MaxHeight, float(aHeight));
}

bool TControl::ApplyLayout()
{
  assertControlThread();
  if (PositionType() == TPositionType::Absolute)
    return true;
  const TFlexBox& node = *FlexBox();
  const float left = node.LayoutLeft(), top = node.LayoutTop();
  const float width = node.LayoutWidth(), height = node.LayoutHeight();
  if (left >= kFarthestPlacement && top >= kFarthestPlacement && width > 0 && height > 0)
    SetNativeBounds(left, top, width, height);
  return true;
}

void TControl::SetAbsoluteBounds(float aLeft, float aTop, float aWidth, float aHeight)
{
  assertControlThread();
  SetPositionType(TPositionType::Absolute);
  SetNativeBounds(aLeft, aTop, aWidth, aHeight);
}

// --- Popup menu and event writers ---

TObject* TControl::Menu()
{
  assertControlThread();
  TObject* items = fMenu ? fMenu->ItemList() : nullptr;
  if (!fNoPressHandling)
    UpdateClickTimer(ClickTimerNeeded());
  return items;
}

void TControl::SetPopupMenu(std::unique_ptr<IControlPopupMenu> aMenu)
{
  assertControlThread();
  fMenu = std::move(aMenu);
  // The context-menu key or the right mouse button opens the popup as a secondary click does.
  if (Obj())
    Obj()->events().onContextMenu = fMenu ? std::function<void()>([this] { SecondaryClick(); }) : nullptr;
}

void TControl::SetonClick(TScriptFunc* aHandler)
{
  assertControlThread();
  onClick.Bind(aHandler);
}

void TControl::SetonStartLongClick(TScriptFunc* aHandler)
{
  assertControlThread();
  onStartLongClick.Bind(aHandler);
  if (!fNoPressHandling)
    UpdateClickTimer(ClickTimerNeeded());
}

void TControl::SetonDoubleClick(TScriptFunc* aHandler)
{
  assertControlThread();
  onDoubleClick.Bind(aHandler);
  if (!fNoPressHandling)
    UpdateClickTimer(ClickTimerNeeded());
}

// --- Colours ---

TColor TControl::GetColor() const
{
  const TControl* owner = cachedCast<const TControl>(Owner());
  return owner ? owner->GetColor() : clrDefault;
}

TColor TControl::GetbackgroundColor() const
{
  const TControl* owner = cachedCast<const TControl>(Owner());
  return owner ? owner->GetbackgroundColor() : clrDefault;
}

// --- Settings parameter ---

void TControl::SetParam(TConfigParam* aParam)
{
  assertControlThread();
  fParam.reset(aParam);
}

TConfigParam* TControl::Param() const
{
  return fParam.get();
}

void TControl::SetParamEvent(TConfigNotifyEvent aEvent)
{
  assertControlThread();
  fParamEvent = std::move(aEvent);
}

void TControl::paramReleased()
{
  fParam.reset();
  fParamEvent = TConfigNotifyEvent();
}

bool TControl::RunParamEvent()
{
  if (!fParamEvent)
    return true;
  const quint64 serial = objectSerial();
  const TConfigNotifyEvent handler = fParamEvent; // the handler may replace or free it
  handler(this);
  return lives(this, serial);
}

// --- Script class ---

namespace {

using C = TControl;

C* self(TObject* object)
{
  return static_cast<C*>(object);
}

void clickMethod(C* control)
{
  control->Click();
}
void setSizeMethod(C* control, qint32 aWidth, qint32 aHeight)
{
  control->setSize(aWidth, aHeight);
}
TVariant readName(TObject* object)
{
  return TVariant(self(object)->Name);
}
TVariant readDescription(TObject* object)
{
  return TVariant(self(object)->GetDescription());
}
void writeDescription(TObject* object, const TVariant& value)
{
  self(object)->SetDescription(varToStr(value));
}
// A script's write of onClick goes through the writer, which concrete classes extend.
void writeOnClick(C* control, TScriptFunc* handler)
{
  control->SetonClick(handler);
}
// A control in its destruction (onDestroy runs) is not the script's to free.
bool mayFreeControl(const TObject* object)
{
  return !static_cast<const C*>(object)->Destroying();
}

} // namespace

const TClassInfo& TControl::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TControl"_s, u"cross_controls"_s, &TCustomControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .MayFree(&mayFreeControl)
      .Method<onMainThread<&clickMethod>>(u"Click()"_s)
      .Method<onMainThread<&setSizeMethod>>(u"setSize(aWidth, aHeight: integer)"_s)
      // The published members.
      .Property(u"Name"_s, u"string"_s, onMainThread<&readName>, nullptr)
      .Property(u"Description"_s, u"string"_s, onMainThread<&readDescription>, onMainThread<&writeDescription>)
      .Event<&C::onClick, onMainThread<&writeOnClick>>(u"onClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onDestroy>(u"onDestroy"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
