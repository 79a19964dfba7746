// The controls library's script groups, in the order they register: see ControlScripts.h.
#include "cross_controls/base/ControlScripts.h"

#include "cross_controls/base/Control.h"
#include "cross_controls/base/CustomControl.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/forms/ScrollBox.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/CheckBox.h"
#include "cross_controls/leaves/DateEdit.h"
#include "cross_controls/leaves/Image.h"
#include "cross_controls/leaves/Label.h"
#include "cross_controls/leaves/PaintBox.h"
#include "cross_controls/leaves/ShortCutEdit.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/leaves/TrackBar.h"
#include "cross_controls/lists/ComboBox.h"
#include "cross_controls/lists/ListBox.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/CustomMenu.h"
#include "cross_controls/menus/CustomMenuItem.h"
#include "cross_controls/menus/MainMenu.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "cross_controls/menus/PopupMenu.h"
#include "cross_controls/settings/ConfigPanelBuilder.h"
#include "cross_controls/web/WebBrowser.h"
#include "scripter/ScriptParser.h"

void RegisterControlScripts(THtScriptParser* global)
{
  // Each group registers at most once per process, like the interpreter's own built-ins.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER CONTROL GROUPS. Each group of the library registers here, once; a class
  // registers after its parent.
  global->RegisterClass(TCustomControl::ScriptClassInfo());
  global->RegisterClass(TControl::ScriptClassInfo());
  // The container with the layout enumerations.
  global->RegisterClass(TContainer::ScriptClassInfo());
  // The panel and the scroll box, also made by the containers' factories.
  global->RegisterClass(TPanel::ScriptClassInfo());
  global->RegisterClass(TScrollBox::ScriptClassInfo());
  TPanel::RegisterControlClass();
  TScrollBox::RegisterControlClass();
  // The leaf controls, also made by the containers' factories.
  global->RegisterClass(TCheckBox::ScriptClassInfo());
  global->RegisterClass(TButton::ScriptClassInfo());
  global->RegisterClass(TTrackBar::ScriptClassInfo());
  global->RegisterClass(TDateEdit::ScriptClassInfo());
  global->RegisterClass(TLabel::ScriptClassInfo());
  TCheckBox::RegisterControlClass();
  TButton::RegisterControlClass();
  TTrackBar::RegisterControlClass();
  TDateEdit::RegisterControlClass();
  TLabel::RegisterControlClass();
  // The edits and the combo box, also made by the containers' factories.
  global->RegisterClass(TTextEdit::ScriptClassInfo());
  global->RegisterClass(TShortCutEdit::ScriptClassInfo());
  global->RegisterClass(TComboBox::ScriptClassInfo());
  TTextEdit::RegisterControlClass();
  TShortCutEdit::RegisterControlClass();
  TComboBox::RegisterControlClass();
  // The list view and the list box, also made by the containers' factories.
  global->RegisterClass(TListView::ScriptClassInfo());
  global->RegisterClass(TListBox::ScriptClassInfo());
  TListView::RegisterControlClass();
  TListBox::RegisterControlClass();
  // The paint box and the image, also made by the containers' factories.
  global->RegisterClass(TPaintBox::ScriptClassInfo());
  global->RegisterClass(TImage::ScriptClassInfo());
  TPaintBox::RegisterControlClass();
  TImage::RegisterControlClass();
  // The web view, also made by the containers' factories.
  global->RegisterClass(TWebBrowser::ScriptClassInfo());
  TWebBrowser::RegisterControlClass();
  // The script menus: entries, then menus.
  global->RegisterClass(TCustomMenuItem::ScriptClassInfo());
  global->RegisterClass(TMenuItem::ScriptClassInfo());
  global->RegisterClass(TMenuItemList::ScriptClassInfo());
  global->RegisterClass(TCustomMenu::ScriptClassInfo());
  global->RegisterClass(TMainMenu::ScriptClassInfo());
  global->RegisterClass(TPopupMenu::ScriptClassInfo());
  // The settings panels, which the parameter model builds through the containers' factories.
  TConfigPanelBuilder::InstallBuilder();
}

void RegisterGlobalControlScripts()
{
  RegisterControlScripts(GetScriptGlobal());
}
