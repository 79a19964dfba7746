// The script-built screen's test harness: the screens' fixture with screens made in a window of
// their own (a dialog window, or the main screen's), whose scripts are texts of the screen's
// text store.
#pragma once

#include "appcore/TextManager.h"
#include "cross_controls/MirvoForm.h"
#include "screens/GuiInterf.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/screens/ScreenFixture.h"

namespace screen_test {

class TGuiInterfFixture : public TScreenFixture {
protected:
  // A screen of that id in a new window it binds; the window frees itself once closed, the
  // screen frees itself once closed. The screen joins the open screens.
  TGuiInterf* guiScreen(const QString& id = u"dlgs_test"_s)
  {
    auto* form = new TMirvoForm();
    return new TGuiInterf(form, form->NativeWindow(), id);
  }
  // Puts a text under aName into the screen's text store ("main.ini", "lng", "<name>.pas").
  static void putText(TGuiInterf& screen, const QString& aName, const QString& aText)
  {
    screen.Text().GetItems(aName)->SetText(aText);
  }
};

} // namespace screen_test
