// TImage: construction, the caption, the picture program code shows, and its script class
// (the table at the end).
#include "cross_controls/leaves/Image.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "media/BitMapImage.h"
#include "platform/NativePaintBox.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

TImage::TImage(TObject* aOwner, const QString& aName) : TPictureControl(aOwner, aName, TNativeKind::Image, u"TImage"_s)
{
  // The base finishes first, then the caption is looked up; with an empty Name there is no lookup
  // and the caption stays empty.
  FinishPictureConstruction();
  if (!Name.isEmpty())
    fCaption = LangCaption(Name);
}

// Only the stored text changes; the native control is not told, so nothing on the screen follows
// from it.
void TImage::SetCaption(const QString& aValue)
{
  assertControlThread();
  fCaption = aValue;
}

void TImage::SetPicture(const TBitMapImage* aPicture)
{
  assertControlThread();
  // The test keeps a null picture from being dereferenced; the native control gets nullptr instead
  // and shows none.
  imageOf(Obj())->setPicture(aPicture ? aPicture->Obj() : nullptr);
}

// --- Factories and script class ---

TImage* TImage::createForScript(TObject* aOwner, const QString& aName)
{
  // Ownership leaves with the bare pointer, so the caller has to see to the control's deletion.
  return std::make_unique<TImage>(aOwner, aName).release();
}

void TImage::RegisterControlClass()
{
  // The name is the one argument read; a picture has to be put in afterwards with SetPicture.
  ControlClasses::Register(u"TImage"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              return std::make_unique<TImage>(&aOwner, varToStr(aArgs.value(0)));
                            },
                            nullptr});
}

namespace {

using C = TImage;
using namespace leaf_scripts;

TVariant readCaption(TObject* object)
{
  return TVariant(static_cast<C*>(object)->Caption());
}
// Goes through the virtual SetCaption, so a subclass that overrides it also sees the captions
// written by scripts.
void writeCaption(TObject* object, const TVariant& value)
{
  static_cast<C*>(object)->SetCaption(varToStr(value));
}

} // namespace

// The script parent is TControl, although the C++ base is TPictureControl, so the click events
// have to be listed here. onDoubleClick and onStartLongClick have writers of their own, while
// onStopLongClick is bound without one.
const TClassInfo& TImage::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TImage"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      // The published members.
      .Property(u"Caption"_s, u"string"_s, onMainThread<&readCaption>, onMainThread<&writeCaption>)
      .Event<&C::onDoubleClick, onMainThread<&writeOnDoubleClick>>(u"onDoubleClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStartLongClick, onMainThread<&writeOnStartLongClick>>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
