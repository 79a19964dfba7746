// TGuiInterf's published properties and events as scripts see them; the class's description
// (GuiInterfScripts.cpp) takes them in.
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/CustomControl.h"
#include "cross_controls/menus/MenuItemList.h"
#include "screens/gui/GuiInterf.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

using C = TGuiInterf;

// The cast checks nothing at run time: object must really be a TGuiInterf. That holds as long as
// these accessors are reached only through the description AddPublishedMembers fills. A null
// object passes through as a null pointer, which the accessors below then dereference.
C* self(TObject* object)
{
  return static_cast<C*>(object);
}

TVariant readAnnounceMenu(TObject* object)
{
  return VarFromObject(self(object)->AnnounceMenu());
}
void writeAnnounceMenu(TObject* object, const TVariant& value)
{
  // A value holding an object of another class arrives here as nullptr instead of as a wrongly
  // typed pointer.
  self(object)->SetAnnounceMenu(dynamic_cast<TMenuItemList*>(VarToObject(value)));
}
TVariant readData(TObject* object)
{
  return TVariant(self(object)->Data);
}
void writeData(TObject* object, const TVariant& value)
{
  // Writes the field alone. ParsePackageReply compares a new reply with fLastData, not with Data,
  // so a script's change here does not affect that comparison, and the next package reply
  // overwrites it.
  self(object)->Data = varToStr(value);
}
TVariant readTitle(TObject* object)
{
  return TVariant(self(object)->GetTitle());
}
void writeTitle(TObject* object, const TVariant& value)
{
  self(object)->SetTitle(varToStr(value));
}
TVariant readSubtitle(TObject* object)
{
  return TVariant(self(object)->GetSubtitle());
}
void writeSubtitle(TObject* object, const TVariant& value)
{
  self(object)->SetSubtitle(varToStr(value));
}
// Names the data cache file in loadDataCache and saveDataCache, while the package cache file is
// named by Id().
TVariant readUniqueId(TObject* object)
{
  return TVariant(self(object)->GetuniqueID());
}
TVariant readInterfCacheEnabled(TObject* object)
{
  return TVariant(self(object)->InterfCacheEnabled);
}
void writeInterfCacheEnabled(TObject* object, const TVariant& value)
{
  // saveCache acts on this flag: true lets it write the package cache, false makes it delete the
  // file, except when fDev is set. ParsePackageReply can turn the flag on again, for example when
  // the reply announces content.
  self(object)->InterfCacheEnabled = varToBoolean(value);
}
TVariant readDataCacheEnabled(TObject* object)
{
  return TVariant(self(object)->GetdataCacheEnabled());
}
void writeDataCacheEnabled(TObject* object, const TVariant& value)
{
  // While the data cache is off, saveDataCache returns before it touches the file, so switching it
  // off does not by itself make that method remove an earlier cache.
  self(object)->SetdataCacheEnabled(varToBoolean(value));
}
TVariant readFocusControl(TObject* object)
{
  return VarFromObject(self(object)->FocusControl());
}
void writeFocusControl(TObject* object, const TVariant& value)
{
  self(object)->SetFocusControl(dynamic_cast<TCustomControl*>(VarToObject(value)));
}

} // namespace

// Called by buildClassInfo on its unfinished builder, so the accessors can stay private to this
// file. Accessors are handed over as template arguments of onMainThread, which runs them on the
// main thread whichever thread the script uses. A nullptr in the setter's place makes a property
// read-only, as for uniqueID.
void TGuiInterf::AddPublishedMembers(TClassBuilder<TGuiInterf>& aBuilder)
{
  aBuilder
      .Property(
          u"announceMenu"_s, u"TMenuItemList"_s, onMainThread<&readAnnounceMenu>, onMainThread<&writeAnnounceMenu>)
      .Property(u"Data"_s, u"string"_s, onMainThread<&readData>, onMainThread<&writeData>)
      .Property(u"Title"_s, u"string"_s, onMainThread<&readTitle>, onMainThread<&writeTitle>)
      .Property(u"Subtitle"_s, u"string"_s, onMainThread<&readSubtitle>, onMainThread<&writeSubtitle>)
      .Property(u"uniqueID"_s, u"string"_s, onMainThread<&readUniqueId>, nullptr)
      .Property(u"InterfCacheEnabled"_s,
                u"Boolean"_s,
                onMainThread<&readInterfCacheEnabled>,
                onMainThread<&writeInterfCacheEnabled>)
      .Property(u"dataCacheEnabled"_s,
                u"Boolean"_s,
                onMainThread<&readDataCacheEnabled>,
                onMainThread<&writeDataCacheEnabled>)
      .Property(
          u"FocusControl"_s, u"TCustomControl"_s, onMainThread<&readFocusControl>, onMainThread<&writeFocusControl>)
      .Event<&C::OnData>(u"OnData"_s, u"TNotifyEvent"_s)
      .Event<&C::onSaveCacheData>(u"onSaveCacheData"_s, u"TNotifyEvent"_s)
      .Event<&C::OnInitialized>(u"OnInitialized"_s, u"TNotifyEvent"_s)
      .Event<&C::OnShow>(u"OnShow"_s, u"TNotifyEvent"_s)
      .Event<&C::OnFailure>(u"OnFailure"_s, u"TNotifyEvent"_s)
      .Event<&C::onOffline>(u"onOffline"_s, u"TNotifyEvent"_s)
      .Event<&C::onOnline>(u"onOnline"_s, u"TNotifyEvent"_s)
      .Event<&C::onOrientation>(u"onOrientation"_s, u"TNotifyEvent"_s)
      .Event<&C::onShowKeyboard>(u"onShowKeyboard"_s, u"TNotifyEvent"_s)
      .Event<&C::onHideKeyboard>(u"onHideKeyboard"_s, u"TNotifyEvent"_s)
      .Event<&C::onCreateAnnounceMenu>(u"onCreateAnnounceMenu"_s, u"TNotifyEvent"_s)
      // Script functions run with the screen's own arguments (see the header).
      .Event<&C::statusBarOnClick>(u"statusBarOnClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onShortCut>(u"onShortCut"_s, u"TNotifyEvent"_s);
}
