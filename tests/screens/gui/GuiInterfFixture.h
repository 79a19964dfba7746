// The script-built screen's test harness: the screens' fixture with screens made in a window of
// their own, whose scripts are texts of the screen's text store ("<name>.pas"), and which
// publish themselves to their scripts as "self" with the test routines (print, ...).
#pragma once

#include "appcore/TextManager.h"
#include "cross_controls/forms/MirvoForm.h"
#include "platform/NativeForm.h"
#include "screens/gui/GuiInterf.h"
#include "scripter/ClassBuilder.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/screens/base/ScreenFixture.h"

namespace screen_test {

// askBox(): the calling script's screen asks a yes/no question answered to the script's
// routine "answer".
inline void magicAskBox(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant&)
{
  auto& screen = dynamic_cast<TGuiInterf&>(selfOf(engine));
  screen.showMessageYesNo(u"sure?"_s, engine->FindProc(u"answer"_s));
}

// A script-built screen whose flags and steps a test reaches.
class TTestGuiScreen : public TGuiInterf {
public:
  using TCustomInterf::setStateDirectly;
  using TGuiInterf::DoInitialized;
  using TGuiInterf::DoShow;
  using TGuiInterf::fDataCachePending;
  using TGuiInterf::fDataChanged;
  using TGuiInterf::fFreshPackage;
  using TGuiInterf::fReplaced;
  using TGuiInterf::fRestartPending;
  using TGuiInterf::fScriptFromCache;
  using TGuiInterf::fUserID;
  using TGuiInterf::fWindowPrepared;
  using TGuiInterf::fWindowShown;
  using TGuiInterf::languageItemWanted;
  using TGuiInterf::ProcessState;
  using TGuiInterf::TGuiInterf;
  using TGuiInterf::TLanguageItemFacts;

  // The build flag's changes, "+" up and "-" down.
  QString BuildFlag;
  void SetBuildingControls(bool aValue) override
  {
    BuildFlag += aValue ? u'+' : u'-';
    TGuiInterf::SetBuildingControls(aValue);
  }

  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TTestGuiScreen>(u"TTestGuiScreen"_s, u"tests"_s, &TGuiInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

protected:
  void PrepareParser(TScriptEngine& aParser) override
  {
    TGuiInterf::PrepareParser(aParser);
    aParser.Publish(u"self"_s, this, u"TGuiInterf"_s);
    if (screen_fakes::engineSetup())
      screen_fakes::engineSetup()(aParser);
    aParser.Engine().RegisterMagicFunc(u"askbox"_s, magicAskBox, 0, u"procedure askBox()"_s);
  }
};

class TGuiInterfFixture : public TScreenFixture {
protected:
  void SetUp() override
  {
    TScreenFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TGuiInterf::ScriptClassInfo());
      GetScriptGlobal()->RegisterClass(TTestGuiScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
  }

  // A screen of that id in a new window it binds; the window frees itself once closed, the
  // screen frees itself once closed. The screen joins the open screens.
  TTestGuiScreen* guiScreen(const QString& id = u"dlgs_test"_s)
  {
    auto* form = new TMirvoForm();
    return new TTestGuiScreen(form, form->NativeWindow(), id);
  }
  // Puts a text under aName into the screen's text store ("main.ini", "lng", "<name>.pas"),
  // as a package does: without the resource prefix.
  static void putText(TGuiInterf& screen, const QString& aName, const QString& aText)
  {
    screen.Text().setResourceMode(false);
    screen.Text().GetItems(aName)->SetText(aText);
    screen.Text().setResourceMode(true);
  }
  // A screen that ran the script text to its end (state icsDone, initialised and shown).
  TTestGuiScreen* runScreen(const QString& script, const QString& id = u"dlgs_test"_s)
  {
    TTestGuiScreen* s = guiScreen(id);
    putText(*s, u"test.pas"_s, script);
    s->Start(u"test"_s, TVariantDynArray());
    drain();
    return s;
  }
  THeadlessDesktopDialogs& dialogs() { return fPlatform->desktopDialogs(); }
  static void setSetting(const QString& section, const QString& name, const TVariant& value)
  {
    Conf->get(section)->find(name)->SetValue(value);
  }
};

} // namespace screen_test
