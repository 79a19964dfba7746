// The controls library's script groups, in the order they register: see ControlScripts.h.
#include "cross_controls/ControlScripts.h"

#include "cross_controls/Button.h"
#include "cross_controls/CheckBox.h"
#include "cross_controls/ComboBox.h"
#include "cross_controls/ConfigPanelBuilder.h"
#include "cross_controls/Container.h"
#include "cross_controls/Control.h"
#include "cross_controls/CustomControl.h"
#include "cross_controls/CustomMenu.h"
#include "cross_controls/CustomMenuItem.h"
#include "cross_controls/DateEdit.h"
#include "cross_controls/Image.h"
#include "cross_controls/Label.h"
#include "cross_controls/ListBox.h"
#include "cross_controls/ListView.h"
#include "cross_controls/MainMenu.h"
#include "cross_controls/MenuItem.h"
#include "cross_controls/MenuItemList.h"
#include "cross_controls/PaintBox.h"
#include "cross_controls/Panel.h"
#include "cross_controls/PopupMenu.h"
#include "cross_controls/ScrollBox.h"
#include "cross_controls/ShortCutEdit.h"
#include "cross_controls/TextEdit.h"
#include "cross_controls/TrackBar.h"
#include "cross_controls/WebBrowser.h"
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
