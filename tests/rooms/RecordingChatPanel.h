// A chat panel that writes down what the room asks of it, one line a call ("joined 5",
// "text 5 * hello", ...), for the chat room's tests: TChatPanelRecorder alone, and
// TRecordingChatPanel, a container that a room script adds through "addChatPanel" while
// ChatPanelScope registers it as the control class "TChatPanel".
#pragma once

#include "core/VariantConvert.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/forms/Container.h"
#include "net/User.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeControl.h"
#include "rooms/ChatPanelLink.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace room_test {

using namespace Qt::StringLiterals;

class TChatPanelRecorder : public IChatPanel {
public:
  static QString id(const TUser* u) { return u ? QString::number(u->ID()) : u"-"_s; }
  static QString flag(bool aValue) { return aValue ? u"true"_s : u"false"_s; }

  qint32 addUserConnected(TUser* u, bool notify) override { return add(u"joined "_s + id(u) + note(notify)); }
  qint32 addUserDisconnected(TUser* u, bool notify) override { return add(u"left "_s + id(u) + note(notify)); }
  qint32 addBlockedChanged(TUser* u, bool added) override { return add(u"blocked "_s + id(u) + u' ' + flag(added)); }
  qint32 addViewerOnlyChanged(TUser* u, bool notify) override { return add(u"viewer "_s + id(u) + note(notify)); }
  qint32 addChatChanged(TUser* u, bool notify) override { return add(u"chat "_s + id(u) + note(notify)); }
  qint32 addInvisibleChanged(TUser* u, bool notify) override
  {
    return add(u"invisible-entry "_s + id(u) + note(notify));
  }
  qint32 addTextMessage(TUser* from, TUser* to, const QString& text, bool notify) override
  {
    return add(u"text "_s + id(from) + u' ' + (to ? id(to) : u"*"_s) + u' ' + text + note(notify));
  }
  qint32 addVoiceMessage(TUser* from, TUser* to, const QString& data, bool isNew, bool last, bool notify) override
  {
    return add(u"voice "_s + id(from) + u' ' + (to ? id(to) : u"*"_s) + u' ' + data + (isNew ? u" new"_s : u""_s)
               + (last ? u" last"_s : u""_s) + note(notify));
  }
  void setInvisible(bool invisible) override
  {
    InputEnabled = !invisible;
    Calls << u"input "_s + (invisible ? u"off"_s : u"on"_s);
  }
  void closeInput() override
  {
    InputEnabled = false;
    Calls << u"close input"_s;
  }
  void selectFirstItem() override { Calls << u"select first"_s; }
  void setFocus() override { Calls << u"focus"_s; }
  bool chatActive() override { return true; }
  bool startVoiceRecording() override { return false; }
  bool stopVoiceRecording() override { return false; }

  // The history's entries and the other calls, in order.
  QStringList Calls;
  bool InputEnabled = true;

private:
  static QString note(bool notify) { return notify ? QString() : u" quiet"_s; }
  qint32 add(const QString& aLine)
  {
    Calls << aLine;
    return qint32(Calls.size() - 1);
  }
};

// The recorder as a control: a container with a native panel, as the chat panel is.
class TRecordingChatPanel : public TContainer, public TChatPanelRecorder {
public:
  TRecordingChatPanel(TObject* aOwner, const QString& aName) : TContainer(aOwner, aName)
  {
    SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel));
  }
  void setFocus() override { TChatPanelRecorder::setFocus(); }
};

// "TChatPanel" is the recording panel while the scope lives; aAdded learns of each panel made,
// with the container it joined (the chat room screen registers a panel added to itself).
class ChatPanelScope {
public:
  using TAdded = std::function<void(TContainer& owner, TRecordingChatPanel& panel)>;
  explicit ChatPanelScope(TAdded aAdded)
      : fScope(u"TChatPanel"_s,
               TControlClass{[](TContainer& owner, const TControlArgs& args) -> std::unique_ptr<TCustomControl> {
                               return std::make_unique<TRecordingChatPanel>(&owner, varToStr(args.value(0)));
                             },
                             [aAdded](TCustomControl& control, const TControlArgs&) {
                               auto& panel = static_cast<TRecordingChatPanel&>(control);
                               aAdded(*static_cast<TContainer*>(control.Owner()), panel);
                             }})
  {}

private:
  TControlClassScope fScope;
};

} // namespace room_test
