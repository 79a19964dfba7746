// What the leaf controls' suites share, on the headless backend or on Qt's native controls: a
// shown form with a root panel, the factories' way of adding each kind, and script handlers
// that note their event and the check state in the press fixture's log.
#pragma once

#include "ControlPressFixture.h"
#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/Panel.h"

#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/CheckBox.h"
#include "cross_controls/leaves/DateEdit.h"
#include "cross_controls/leaves/Label.h"
#include "cross_controls/leaves/TrackBar.h"

#include <QHash>

namespace leaf_fixture {

using namespace Qt::StringLiterals;
using press_fixture::TEventLog;

// The routines the handlers run.
inline const char16_t* kLeafScript = uR"(
procedure Clicked(Sender: TObject); begin note('click'); end;
procedure Changed(Sender: TObject); begin note('changed'); end;
procedure Returned(Sender: TObject); begin note('return'); end;
procedure Held(Sender: TObject); begin note('long'); end;
procedure Doubled(Sender: TObject); begin note('double'); end;
begin end
)";

// The screen of the bench (an object, as every screen): its window is the form, its language
// knows the texts it is given.
class TLeafScreen : public TObject, public IControlScreen {
public:
  TNativeControl* Window = nullptr;
  QHash<QString, QString> Texts;
  bool IsDeactivated = false;
  bool IsInitialized = true;

  bool Destroyed() const override { return false; }
  bool InterfInitialized() const override { return IsInitialized; }
  TNativeControl* Form() const override { return Window; }
  TCustomControl* GetFocusControl() const override { return nullptr; }
  void setSoftFocusControl(TCustomControl*) override {}
  void ClearActiveControl() override {}
  void Announcement(const QString&, int, bool) override {}
  QString LangGet(const QString& key) const override { return Texts.value(key, key); }
  bool Deactivated() const override { return IsDeactivated; }
  void KeepDetached(TCustomControl&) override {}
};

// A form with a root panel of the bench's screen on a platform, and the handlers' engine.
class TLeafBench {
public:
  // `script` holds the handlers; `prepare` registers what else they call before it runs.
  explicit TLeafBench(THeadlessGuiPlatform& platform,
                      const char16_t* script = kLeafScript,
                      const std::function<void(THtScriptParser&)>& prepare = {})
      : fLog(platform.mainLoop()), fEngine(std::make_unique<THtScriptParser>(QString::fromUtf16(script)))
  {
    RegisterControlScripts(GetScriptGlobal());
    press_fixture::currentLog() = &fLog;
    fEngine->RegisterMagicFunc(u"note"_s, press_fixture::magicNote, 1, u"procedure note(text: string)"_s);
    if (prepare)
      prepare(*fEngine);
    fEngine->Run();
    fForm = platform.createNativeControl(TNativeKind::Form);
    fForm->setVisible(true);
    fForm->setBounds(QRect(0, 0, 400, 300));
    fRoot = std::make_unique<TPanel>(*fForm, u"root"_s, TPanelPlace{false, true, 0, 0, 400, 300});
    fScreen.Window = fForm.get();
    fRoot->SetInterf(&fScreen);
  }
  ~TLeafBench()
  {
    fRoot.reset();
    press_fixture::currentLog() = nullptr;
  }

  TPanel& Root() { return *fRoot; }
  TLeafScreen& Screen() { return fScreen; }
  TScriptFunc* Handler(const QString& name) { return fEngine->FindFunction(name); }
  QString Events() const { return fLog.Text(); }

  TCheckBox& AddCheckBox(const QString& name, bool checked = false)
  {
    return *static_cast<TCheckBox*>(fRoot->AddKind(u"TCheckBox"_s, {TVariant(name), TVariant(checked)}));
  }
  TButton& AddButton(const QString& name)
  {
    return *static_cast<TButton*>(fRoot->AddKind(u"TButton"_s, {TVariant(name), TVariant(true)}));
  }
  TTrackBar& AddTrackBar(const QString& name,
                         int pos = TTrackBar::kDefaultPos,
                         int min = TTrackBar::kDefaultMin,
                         int max = TTrackBar::kDefaultMax)
  {
    return *static_cast<TTrackBar*>(
        fRoot->AddKind(u"TTrackBar"_s, {TVariant(name), TVariant(pos), TVariant(min), TVariant(max)}));
  }
  TDateEdit& AddDateEdit(const QString& name, double date = 0, double min = 0, double max = 0)
  {
    return *static_cast<TDateEdit*>(fRoot->AddKind(
        u"TDateEdit"_s, {TVariant(name), TVariant::date(date), TVariant::date(min), TVariant::date(max)}));
  }

  TLabel& AddLabel(const QString& name, bool wordWrap = false)
  {
    return *static_cast<TLabel*>(fRoot->AddKind(u"TLabel"_s, {TVariant(name), TVariant(wordWrap)}));
  }

private:
  TEventLog fLog;
  TLeafScreen fScreen;
  std::unique_ptr<THtScriptParser> fEngine;
  std::unique_ptr<TNativeControl> fForm;
  std::unique_ptr<TPanel> fRoot;
};

// The user, through one backend's native control (a subset of the press driver's moves).
using press_fixture::TPressDriver;

// One check box row: its handler, whether it has the focus, what the user or the program does,
// the state after and the events.
struct TCheckBoxRow {
  const char* Name;
  bool WithOnClick;
  bool Focused;
  std::function<void(TCheckBox&, TPressDriver&)> Action;
  bool CheckedAfter;
  const char* Events;
};
inline void PrintTo(const TCheckBoxRow& row, std::ostream* out)
{
  *out << row.Name;
}

inline std::vector<TCheckBoxRow> checkBoxRows()
{
  const auto mouse = [](TCheckBox&, TPressDriver& d) { d.ClickByUser(); };
  const auto space = [](TCheckBox&, TPressDriver& d) { d.PressKey(press_fixture::kSpace); };
  const auto write = [](TCheckBox& box, TPressDriver&) { box.SetChecked(true); };
  return {
      {"WithoutHandlerMouseTogglesAndRunsNothing", false, true, mouse, true, ""},
      {"WithoutHandlerSpaceTogglesAndRunsNothing", false, true, space, true, ""},
      {"WithOnClickMouseTogglesOnceAndClicksOnce", true, true, mouse, true, "0 click"},
      {"WithOnClickSpaceTogglesOnceAndClicksOnce", true, true, space, true, "0 click"},
      {"ProgramWriteStaysAndRunsNoClick", true, true, write, true, ""},
      {"ProgramWriteStaysWithoutTheFocus", true, false, write, true, ""},
  };
}

} // namespace leaf_fixture
