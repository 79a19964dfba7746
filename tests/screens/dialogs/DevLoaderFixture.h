// The development loaders' harness: the script-built screens' fixture with a fresh copy of
// data/dev as the development folder (Dirs.Dev) of each test, the shipped English language
// current, and screens that take a loader as their own and record their development start.
#pragma once

#include "tests/CopyTree.h"
#include "tests/screens/base/ShippedLanguage.h"
#include "tests/screens/gui/GuiScriptScreen.h"

#include "cross_controls/menus/MenuItemList.h"
#include "screens/dialogs/CustomDev.h"
#include "scripter/MagicArgs.h"

#include <memory>

namespace screen_test {

// A script-built screen that takes a loader as its own, as the screens opened with "@" do,
// and writes "client start <id>" into the trace when it starts as a development client.
class TDevScreen : public TScriptedGuiScreen {
public:
  using TScriptedGuiScreen::TScriptedGuiScreen;

  // With the dialog's "Menu(): TMenuItemList", which the default dialog script uses.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TDevScreen>(u"TDevScreen"_s, u"tests"_s, &TScriptedGuiScreen::ScriptClassInfo())
            .Method<&TDevScreen::menuItems>(u"Menu(): TMenuItemList"_s)
            .Build());
    return filed.Info;
  }
  TMenuItemList* menuItems() { return ScreenMenuItems(); }

  // The screen's loader becomes aDev (the screen owns it); nullptr: none.
  template <class D> D* SetDev(std::unique_ptr<D> aDev)
  {
    D* dev = aDev.get();
    fDev = std::move(aDev);
    return dev;
  }
  void ClientDevelopmentStart() override { trace() << u"client start "_s + Id(); }
};

// devRoot(): the development folder, for scripts that compare paths.
inline void magicDevRoot(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
{
  res = TVariant(Dirs.Dev);
}

// Copies the files of the folder tree from into to (folders made as needed).
inline void copyTree(const QString& from, const QString& to)
{
  ASSERT_TRUE(copyFileTree(from, to)) << from.toStdString() << " -> " << to.toStdString();
}

// data/dev copied into the development folder of the test.
inline void copyDevTree()
{
  copyTree(QStringLiteral(VYND_TEST_DATA "/dev"), Dirs.Dev);
}

// The lines of a text of the screen's store as a loader put it there (no resource prefix);
// "<none>" when the store has no such text.
inline QString storedText(TGuiInterf& screen, const QString& name)
{
  const TResourceModeOff off(screen.Text());
  if (!screen.Text().Exists(name))
    return u"<none>"_s;
  return screen.Text().GetItems(name)->Text();
}

class TDevLoaderFixture : public TGuiScriptFixture {
protected:
  void SetUp() override
  {
    TGuiScriptFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TDevScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    copyDevTree();
    fLanguage = std::make_unique<TShippedLanguage>();
    screen_fakes::engineSetup() = [](TScriptEngine& engine) {
      addTestRoutines(engine);
      engine.Engine().RegisterMagicFunc(u"devroot"_s, magicDevRoot, 0, u"function devRoot(): string"_s);
    };
  }
  void TearDown() override
  {
    closeAll();
    fLanguage.reset();
    TGuiScriptFixture::TearDown();
  }

  bool useLanguage(const QString& code) { return fLanguage->Use(code); }

  // A screen in a window of its own that has run no script; it frees itself once closed.
  TDevScreen* devScreen(const QString& id = u"dlgs_test"_s)
  {
    auto* form = new TMirvoForm();
    return new TDevScreen(form, form->NativeWindow(), id);
  }

private:
  std::unique_ptr<TShippedLanguage> fLanguage;
};

} // namespace screen_test
