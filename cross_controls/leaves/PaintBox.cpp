// TPaintBox: construction, painting through onPaint, and its script class (the table at the
// end).
#include "cross_controls/leaves/PaintBox.h"

#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "platform/NativePaintBox.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

TPaintBox::TPaintBox(TObject* aOwner, const QString& aName, bool aVisible, int aLeft, int aTop, int aWidth, int aHeight)
    : TPictureControl(aOwner, aName, TNativeKind::PaintBox, u"PaintBox"_s)
{
  Obj()->setVisible(aVisible);
  // The native control calls back with a canvas for each paint, and Paint passes it on to onPaint.
  // The lambda holds a bare this, so it must not be called once the control is gone.
  paintBoxOf(Obj())->setPaintHandler([this](TNativePaintCanvas& canvas) { Paint(canvas); });
  FinishPictureConstruction();
  // Bounds count only as a complete set: 0, 0, 100, 50 places the box absolutely, while a left of
  // -1 or a width of 0 drops all four and no absolute bounds are set here.
  if (aLeft >= 0 && aTop >= 0 && aWidth >= 1 && aHeight >= 1)
    SetAbsoluteBounds(float(aLeft), float(aTop), float(aWidth), float(aHeight));
}

// Lends the native canvas to fPainter for the length of one onPaint call. Without a handler the
// painter is not touched and nothing is drawn.
void TPaintBox::Paint(TNativePaintCanvas& aCanvas)
{
  if (!onPaint.Assigned())
    return;
  // Read anew for each paint, so the painter works with the present size after the box has been
  // resized.
  const QSize size = Obj()->bounds().size();
  // Must come before onPaint, because the handler gets only the control as its argument and the
  // painter has no canvas outside this call.
  fPainter.Attach(this, &aCanvas, size.width(), size.height(), false);
  onPaint(this);
  fPainter.Attach(nullptr, nullptr, 0, 0, false); // the canvas lives only while the paint runs
}

// Draws nothing itself; the new content comes from Paint, when the native control calls the paint
// handler.
void TPaintBox::Invalidate()
{
  assertControlThread();
  paintBoxOf(Obj())->invalidate();
}

// --- Factories and script class ---

TPaintBox* TPaintBox::createForScript(TObject* aOwner, const QString& aName)
{
  // Passes only owner and name, so visibility and bounds take the constructor's default arguments.
  return std::make_unique<TPaintBox>(aOwner, aName).release();
}

void TPaintBox::RegisterControlClass()
{
  // The six arguments are read by position, in the order of the constructor's parameters, and the
  // bounds then pass the constructor's own test.
  ControlClasses::Register(u"TPaintBox"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addPaintBox's name, visibility and bounds.
                              return std::make_unique<TPaintBox>(&aOwner,
                                                                 varToStr(aArgs.value(0)),
                                                                 varToBoolean(aArgs.value(1)),
                                                                 varToInteger(aArgs.value(2)),
                                                                 varToInteger(aArgs.value(3)),
                                                                 varToInteger(aArgs.value(4)),
                                                                 varToInteger(aArgs.value(5)));
                            },
                            nullptr});
}

namespace {

using C = TPaintBox;
using namespace leaf_scripts;

// The table gives this property no writer, so a script can use the painter but not replace it.
TVariant readCanvas(TObject* object)
{
  return VarFromObject(static_cast<C*>(object)->Canvas());
}

} // namespace

// Built once, at the first call. The parent is TControl's class, not one for the C++ base
// TPictureControl, so the click events are listed here again.
const TClassInfo& TPaintBox::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TPaintBox"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"Canvas"_s, u"TPainter"_s, onMainThread<&readCanvas>, nullptr)
      .Event<&C::onPaint>(u"onPaint"_s, u"TNotifyEvent"_s)
      .Event<&C::onDoubleClick, onMainThread<&writeOnDoubleClick>>(u"onDoubleClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStartLongClick, onMainThread<&writeOnStartLongClick>>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
