// A script-built screen for the tests of its requests and script members: its script is a file
// of data/ put into the screen's text store as "main.pas", its engine publishes it as
// "self" with the test routines (print, ...), and its error boxes go into the trace.
#pragma once

#include "tests/screens/gui/GuiInterfFixture.h"

#include "scripter/ClassBuilder.h"

#include <QFile>

namespace screen_test {

// The test screen (its engine set up as TTestGuiScreen's) whose error boxes go into the trace.
class TScriptedGuiScreen : public TTestGuiScreen {
public:
  using TTestGuiScreen::TTestGuiScreen;

  // Described as the test screen's child, so that scripts reach its members.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TScriptedGuiScreen>(u"TScriptedGuiScreen"_s, u"tests"_s, &TTestGuiScreen::ScriptClassInfo())
            .Build());
    return filed.Info;
  }

  void showMessageErr(const QString& aMsg) override
  {
    trace() << u"box "_s + aMsg;
    TTestGuiScreen::showMessageErr(aMsg);
  }
};

class TGuiScriptFixture : public TGuiInterfFixture {
protected:
  void SetUp() override
  {
    TGuiInterfFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TScriptedGuiScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
  }
  // A screen of that id in a window of its own, running data/<script>.pas; its start steps
  // have run.
  TScriptedGuiScreen* scriptedScreen(const QString& script, const QString& id = u"dlgs_test"_s)
  {
    auto* form = new TMirvoForm();
    auto* screen = new TScriptedGuiScreen(form, form->NativeWindow(), id);
    QFile file(QStringLiteral(VYND_TEST_DATA "/") + script + u".pas"_s);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << script.toStdString();
    // The text stands under its own name, not among the program's embedded texts.
    screen->Text().setResourceMode(false);
    putText(*screen, u"main.pas"_s, QString::fromUtf8(file.readAll()));
    screen->Start(u"main"_s, TVariantDynArray());
    drain();
    return screen;
  }
};

} // namespace screen_test
