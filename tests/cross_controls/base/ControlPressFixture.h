// The press table of TControl, shared by the headless suite and the Qt suite (the same
// sequences as real Qt events): a control with the handlers a row asks for, bound to script
// routines that note the event and the virtual clock's time; a driver that plays the user's
// keys, mouse and native clicks through either backend; and the rows.
#pragma once

#include "cross_controls/base/Control.h"
#include "cross_controls/base/ControlPopupMenu.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptParser.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace press_fixture {

using namespace Qt::StringLiterals;

constexpr quint16 kEnter = kVkReturn;
constexpr quint16 kSpace = kVkSpace;
constexpr quint16 kArrowDown = kVkDown;
// After a row's input the clock runs this long, past every decision the click timer makes.
constexpr qint64 kSettleMs = 3 * TControl::kClickIntervalMs;

// The handlers a row's control has.
enum THandler : unsigned { kClick = 1, kDouble = 2, kLongStart = 4, kLongStop = 8 };
// No popup menu (MenuItems).
constexpr int kNoMenu = -1;

struct TPressSetup {
  unsigned Handlers = kClick;
  TNativeKind Kind = TNativeKind::Panel;
  int MenuItems = kNoMenu;
  bool ClickAfterForeignKey = true;
  // The control sits in a shown form and has the keyboard focus before the row's input.
  bool Focused = false;
};

// The user, through one backend's native control.
class TPressDriver {
public:
  virtual ~TPressDriver() = default;
  // A key-down while the key is down is an auto-repeated one.
  virtual void KeyDown(quint16 key) = 0;
  virtual void KeyUp(quint16 key) = 0;
  virtual void MouseDown() = 0;
  virtual void MouseUp() = 0;
  // A press and release of the left button (a clicking kind clicks in between).
  virtual void ClickByUser() = 0;
  // The native click alone (the program's or a screen reader's).
  virtual void NativeClick() = 0;
  virtual void Advance(qint64 ms) = 0;
  // The control takes the keyboard focus (its window active).
  virtual void Focus() = 0;
  void PressKey(quint16 key)
  {
    KeyDown(key);
    KeyUp(key);
  }
};

// Events are noted as "<time> <event>", joined by ", ".
class TEventLog {
public:
  explicit TEventLog(TVirtualMainLoop& loop) : fLoop(loop) {}
  void Note(const QString& event) { fEntries.append(QString::number(fLoop.now()) + u' ' + event); }
  QString Text() const { return fEntries.join(u", "_s); }

private:
  TVirtualMainLoop& fLoop;
  QStringList fEntries;
};

// A popup menu with a number of items that notes where it pops up.
class TFakePopupMenu : public IControlPopupMenu {
public:
  TFakePopupMenu(int items, TEventLog& log) : fItems(items), fLog(log) {}
  TObject* ItemList() const override { return &fList; }
  int ItemCount() const override { return fItems; }
  void Popup(int x, int y) override { fLog.Note(u"menu %1,%2"_s.arg(x).arg(y)); }

private:
  mutable TObject fList;
  int fItems;
  TEventLog& fLog;
};

// The native notifications go to the press machine, as a concrete class binds them.
inline void bindPressHandlers(TControl& control)
{
  TNativeControl::TEvents& events = control.Obj()->events();
  events.onKeyDown = [&control](quint16& key, TShiftState shift) { control.KeyDown(key, shift); };
  events.onKeyUp = [&control](quint16& key, TShiftState shift) { control.KeyUp(key, shift); };
  events.onMouseDown = [&control](TNativeMouseButton b, TShiftState s, int x, int y) {
    control.ObjMouseDown(b, s, x, y);
  };
  events.onMouseUp = [&control](TNativeMouseButton b, TShiftState s, int x, int y) { control.ObjMouseUp(b, s, x, y); };
  events.onClick = [&control] { control.ObjClick(); };
}

// A control of the row's native kind, with the row's list-box flag and popup menu.
class TPressControl : public TControl {
public:
  TPressControl(const TPressSetup& setup, TGuiPlatform& platform, TEventLog& log) : TControl(nullptr, u"pressed"_s)
  {
    SetObj(platform.createNativeControl(setup.Kind));
    Obj()->setBounds(QRect(3, 4, 100, 30));
    if (setup.Focused) {
      fForm = platform.createNativeControl(TNativeKind::Form);
      fForm->setVisible(true);
      Obj()->setNativeParent(fForm.get());
    }
    fClickAfterForeignKey = setup.ClickAfterForeignKey;
    if (setup.MenuItems != kNoMenu) {
      SetPopupMenu(std::make_unique<TFakePopupMenu>(setup.MenuItems, log));
      Menu();
    }
    bindPressHandlers(*this);
  }

private:
  std::unique_ptr<TNativeControl> fForm;
};

// The routines the handlers run: each notes its event.
inline const char16_t* kHandlerScript = uR"(
procedure Clicked(Sender: TObject); begin note('click'); end;
procedure DoubleClicked(Sender: TObject); begin note('double'); end;
procedure LongStarted(Sender: TObject); begin note('long'); end;
procedure LongStopped(Sender: TObject); begin note('stop'); end;
begin end
)";

inline TEventLog*& currentLog()
{
  static TEventLog* log = nullptr;
  return log;
}

inline void magicNote(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  currentLog()->Note(args.Text(0));
}

// A control of a row on a platform, with the engine of its handlers.
class TPressBench {
public:
  TPressBench(const TPressSetup& setup, TGuiPlatform& platform, TVirtualMainLoop& loop)
      : fLog(loop), fEngine(std::make_unique<THtScriptParser>(QString::fromUtf16(kHandlerScript)))
  {
    currentLog() = &fLog;
    fEngine->RegisterMagicFunc(u"note"_s, magicNote, 1, u"procedure note(text: string)"_s);
    fEngine->Run();
    fControl = std::make_unique<TPressControl>(setup, platform, fLog);
    if (setup.Handlers & kClick)
      fControl->SetonClick(fEngine->FindFunction(u"Clicked"_s));
    if (setup.Handlers & kDouble)
      fControl->SetonDoubleClick(fEngine->FindFunction(u"DoubleClicked"_s));
    if (setup.Handlers & kLongStart)
      fControl->SetonStartLongClick(fEngine->FindFunction(u"LongStarted"_s));
    if (setup.Handlers & kLongStop)
      fControl->onStopLongClick.Bind(fEngine->FindFunction(u"LongStopped"_s));
  }
  ~TPressBench() { currentLog() = nullptr; }

  TControl& Control() { return *fControl; }
  QString Events() const { return fLog.Text(); }

private:
  TEventLog fLog;
  std::unique_ptr<THtScriptParser> fEngine;
  std::unique_ptr<TPressControl> fControl;
};

// One row: what the control has, what the user does, what runs when.
struct TPressRow {
  const char* Name;
  TPressSetup Setup;
  std::function<void(TPressDriver&)> Input;
  const char* Events;
};

inline void PrintTo(const TPressRow& row, std::ostream* os)
{
  *os << row.Name;
}

// Plays a row's input, then lets the clock run past every decision.
inline void play(const TPressRow& row, TPressDriver& d)
{
  if (row.Setup.Focused)
    d.Focus();
  row.Input(d);
  d.Advance(kSettleMs);
}

// Well within the click interval; well past it; an auto-repeat slower than it.
constexpr qint64 kQuick = TControl::kClickIntervalMs / 3;
constexpr qint64 kHeld = TControl::kClickIntervalMs * 5 / 3;
constexpr qint64 kSlowRepeat = TControl::kClickIntervalMs * 4 / 3;

// Enter or the left button, down for a while, then up.
template <qint64 Ms> void enterFor(TPressDriver& d)
{
  d.KeyDown(kEnter);
  d.Advance(Ms);
  d.KeyUp(kEnter);
}
template <qint64 Ms> void mouseFor(TPressDriver& d)
{
  d.MouseDown();
  d.Advance(Ms);
  d.MouseUp();
}

inline std::vector<TPressRow> pressRows()
{
  const unsigned kLong = kClick | kLongStart | kLongStop;
  return {
      // The outcome table of a control with a click timer.
      {"EnterQuickWithoutDoubleClickClicksAtTheRelease", {.Handlers = kLong}, enterFor<kQuick>, "100 click"},
      {"EnterOnceWithDoubleClickClicksAnIntervalAfterThePress",
       {.Handlers = kClick | kDouble},
       enterFor<kQuick>,
       "300 click"},
      {"EnterTwiceWithinTheIntervalDoubleClicksAtTheSecondRelease",
       {.Handlers = kClick | kDouble},
       [](TPressDriver& d) {
         d.PressKey(kEnter);
         d.Advance(kQuick);
         d.KeyDown(kEnter);
         d.Advance(kQuick);
         d.KeyUp(kEnter);
       },
       "200 double"},
      {"EnterHeldStartsTheLongClickAndItsReleaseStopsIt", {.Handlers = kLong}, enterFor<kHeld>, "300 long, 500 stop"},
      {"EnterHeldPopsUpTheMenuWithItems", {.Handlers = kLong, .MenuItems = 2}, enterFor<kHeld>, "300 menu 3,4"},
      {"MouseQuickWithoutDoubleClickClicksAtTheRelease", {.Handlers = kLong}, mouseFor<kQuick>, "100 click"},
      {"MouseHeldStartsTheLongClickAndItsReleaseStopsIt", {.Handlers = kLong}, mouseFor<kHeld>, "300 long, 500 stop"},
      {"MouseHeldPopsUpTheMenuWithItems", {.Handlers = kLong, .MenuItems = 1}, mouseFor<kHeld>, "300 menu 3,4"},
      // A menu without items leaves the long click to its handler.
      {"MenuWithoutItemsRunsTheLongClickHandler",
       {.Handlers = kLong, .MenuItems = 0},
       enterFor<kHeld>,
       "300 long, 500 stop"},
      // A held key that auto-repeats more slowly than the interval: one long click, no click
      // in the middle of it.
      {"EnterHeldWithSlowAutoRepeatIsOneLongClick",
       {.Handlers = kLong},
       [](TPressDriver& d) {
         d.KeyDown(kEnter);
         for (int i = 0; i < 3; ++i) {
           d.Advance(kSlowRepeat);
           d.KeyDown(kEnter);
         }
         d.Advance(kQuick);
         d.KeyUp(kEnter);
       },
       "300 long, 1300 stop"},
      // Without a click timer (onClick alone).
      {"WithoutTimerEnterClicksAtTheRelease", {.Handlers = kClick}, enterFor<kQuick>, "100 click"},
      {"WithoutTimerAutoRepeatedKeyEndsWithoutClick",
       {.Handlers = kClick},
       [](TPressDriver& d) {
         for (int i = 0; i < 15; ++i)
           d.KeyDown(kEnter);
         d.KeyUp(kEnter);
       },
       ""},
      // A release at 2 or 3 presses ends the press: the next press clicks.
      {"WithoutTimerReleaseAtTwoPressesLosesNoLaterPress",
       {.Handlers = kClick},
       [](TPressDriver& d) {
         d.KeyDown(kEnter);
         d.KeyDown(kEnter);
         d.KeyUp(kEnter);
         d.Advance(kQuick);
         d.PressKey(kEnter);
       },
       "100 click"},
      {"WithoutTimerReleaseAtThreePressesLosesNoLaterPress",
       {.Handlers = kClick},
       [](TPressDriver& d) {
         for (int i = 0; i < 3; ++i)
           d.KeyDown(kEnter);
         d.KeyUp(kEnter);
         d.Advance(kQuick);
         d.PressKey(kEnter);
       },
       "100 click"},
      {"WithoutTimerSpaceOnAPushButtonClicksThroughItsNativeClick",
       {.Handlers = kClick, .Kind = TNativeKind::Button},
       [](TPressDriver& d) { d.PressKey(kSpace); },
       "0 click"},
      // The list-box rule: after a foreign key the native click runs no onClick.
      {"ListBoxArrowThenNativeClickRunsNoClick",
       {.Handlers = kClick, .Kind = TNativeKind::Button, .ClickAfterForeignKey = false},
       [](TPressDriver& d) {
         d.PressKey(kArrowDown);
         d.NativeClick();
       },
       ""},
      {"ListBoxArrowThenEnterClicks",
       {.Handlers = kClick, .Kind = TNativeKind::Button, .ClickAfterForeignKey = false},
       [](TPressDriver& d) {
         d.PressKey(kArrowDown);
         d.PressKey(kEnter);
       },
       "0 click"},
      {"ListBoxArrowThenSpaceClicks",
       {.Handlers = kClick, .Kind = TNativeKind::Button, .ClickAfterForeignKey = false},
       [](TPressDriver& d) {
         d.PressKey(kArrowDown);
         d.PressKey(kSpace);
       },
       "0 click"},
      {"ListBoxArrowThenMouseClicks",
       {.Handlers = kClick, .Kind = TNativeKind::Button, .ClickAfterForeignKey = false},
       [](TPressDriver& d) {
         d.PressKey(kArrowDown);
         d.ClickByUser();
       },
       "0 click"},
      {"OtherControlArrowThenNativeClickClicks",
       {.Handlers = kClick, .Kind = TNativeKind::Button},
       [](TPressDriver& d) {
         d.PressKey(kArrowDown);
         d.NativeClick();
       },
       "0 click"},
      // A button's native click comes before the mouse-up, which then has nothing to decide.
      {"PushButtonWithTimerClicksOnceByTheMouse",
       {.Handlers = kLong, .Kind = TNativeKind::Button},
       [](TPressDriver& d) { d.ClickByUser(); },
       "0 click"},
      // A check box without the focus leaves its click to the mouse-up.
      {"CheckBoxWithTimerClicksOnceAtTheMouseUp",
       {.Handlers = kLong, .Kind = TNativeKind::CheckBox},
       [](TPressDriver& d) { d.ClickByUser(); },
       "0 click"},
      // A focused one clicks at its native click, and its mouse-up then adds none.
      {"FocusedCheckBoxWithTimerClicksOnceByTheMouse",
       {.Handlers = kLong, .Kind = TNativeKind::CheckBox, .Focused = true},
       [](TPressDriver& d) { d.ClickByUser(); },
       "0 click"},
      {"CheckBoxWithDoubleClickHandlerLeavesTheClickToTheTimer",
       {.Handlers = kClick | kDouble, .Kind = TNativeKind::CheckBox},
       [](TPressDriver& d) { d.ClickByUser(); },
       "300 click"},
  };
}

// The headless backend: its native control's user actions and the virtual clock.
class THeadlessPressDriver : public TPressDriver {
public:
  THeadlessPressDriver(THeadlessNativeControl& control, TVirtualMainLoop& loop) : fControl(control), fLoop(loop) {}
  void KeyDown(quint16 key) override { fControl.keyDown(key); }
  void KeyUp(quint16 key) override { fControl.keyUp(key); }
  void MouseDown() override { fControl.mouseDown(); }
  void MouseUp() override { fControl.mouseUp(); }
  void ClickByUser() override { fControl.clickByUser(); }
  void NativeClick() override { fControl.nativeClick(); }
  void Advance(qint64 ms) override { fLoop.advance(ms); }
  void Focus() override { fControl.setFocus(); }

private:
  THeadlessNativeControl& fControl;
  TVirtualMainLoop& fLoop;
};

} // namespace press_fixture
