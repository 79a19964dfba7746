// TChatPanel: construction and layout, the menu, focus and input state, the users and texts
// the entries ask for, and the script class with its registration (the table at the end).
#include "rooms/ChatPanel.h"

#include "appcore/CoreGlobals.h"
#include "appcore/MainThreadCall.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/WindowedControl_p.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "cross_controls/menus/PopupMenu.h"
#include "lang/CustomLang.h"
#include "lang/LangMissRecorder.h"
#include "media/SoundLibrary.h"
#include "net/User.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeEdits.h"
#include "platform/NativeMenu.h"
#include "rooms/ChatRoomInterf.h"
#include "rooms/RoomControl.h"
#include "screens/main/MainInterf.h"
#include "scripter/ClassBuilder.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The voice button keeps its minimum width whatever its caption measures ("Stop" is short).
class TVoiceButton : public TButton {
public:
  using TButton::TButton;
  void UpdateSize() override
  {
    TButton::UpdateSize();
    if (!(SizeLimit(TSizeLimit::MinWidth) >= TChatPanel::kVoiceMinWidth))
      SetSizeLimit(TSizeLimit::MinWidth, TChatPanel::kVoiceMinWidth);
    if (GetAutosize() && SizeLimit(TSizeLimit::MaxWidth) < TChatPanel::kVoiceMinWidth)
      SetSizeLimit(TSizeLimit::MaxWidth, TChatPanel::kVoiceMinWidth);
  }
};

// The program's handler of an event, with the panel's member it runs.
template <class Event> void bind(Event& aEvent, TChatPanel* aPanel, void (TChatPanel::*aMember)())
{
  aEvent.Program = [aPanel, aMember](TObject*) { (aPanel->*aMember)(); };
}

template <class Control> Control* addChild(TContainer& aOwner, std::unique_ptr<Control> aControl)
{
  return static_cast<Control*>(aOwner.AddControl(std::move(aControl)));
}

} // namespace

// --- Construction ---

TChatPanel::TChatPanel(TObject* aOwner, const QString& aName, IControlScreen* aInterf) : TContainer(aOwner, aName)
{
  // 1. The owner's native window, or the toolkit's owner check naming the class.
  TNativeControl& window = NativeParentOf(aOwner, u"TChatPanel"_s);
  if (aInterf)
    SetInterf(aInterf);
  // 2. A native panel with an empty caption that is not shown.
  SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel));
  if (!aName.isEmpty())
    Obj()->setComponentName(aName);
  Obj()->setText(QString());
  // The panel itself is no Tab stop: it has no name to read, its controls are the stops.
  Obj()->setTabStop(false);
  // 3. In the flow, stretching its items, within its frame.
  SetPositionType(TPositionType::Relative);
  SetAlignItems(TAlign::Stretch);
  for (const TEdge edge : {TEdge::Left, TEdge::Top, TEdge::Right, TEdge::Bottom}) {
    SetMargin(edge, kBevelWidth);
    SetPadding(edge, 1);
  }
  // The owner's layout is recalculated once the panel's node joins the owner's node (a
  // container's node is marked dirty by its children, never by hand).
  SetParent(&window);
  // 4.
  buildLayout();
}

TChatPanel::~TChatPanel()
{
  // The entries go first, while their rows can still be read; then the parts' handlers and
  // references, so that nothing of the panel runs while the container frees them.
  FreeEntries();
  forgetParts();
}

void TChatPanel::forgetParts()
{
  for (TControl* part : std::initializer_list<TControl*>{fEdit, fSendButton, fVoiceButton, fHistory})
    if (part) {
      part->onDestroy.Program = nullptr;
      part->onClick.Program = nullptr;
      part->onStartLongClick.Program = nullptr;
      part->onStopLongClick.Program = nullptr;
    }
  if (fEdit)
    fEdit->onChanged.Program = nullptr;
  if (fHistory)
    fHistory->OnFocusItem.Program = nullptr;
  fEdit = nullptr;
  fHistory = nullptr;
  fSendButton = nullptr;
  fVoiceButton = nullptr;
  forgetMenuItems();
}

void TChatPanel::forgetMenuItems()
{
  fAddFriendItem = nullptr;
  fRemoveFriendItem = nullptr;
  fShareRatingItem = nullptr;
  fBlockItem = nullptr;
}

void TChatPanel::buildLayout()
{
  // 1. The first child lies at the bottom.
  SetFlexDirection(TFlexDirection::ColumnReverse);
  SetJustifyContent(TJustify::SpaceAround);
  // 2.
  auto* toolbar = addChild(*this, std::make_unique<TPanel>(this, kToolbarName.toString()));
  toolbar->SetFlexGrow(1);
  toolbar->SetAlignSelf(TAlign::Stretch);
  toolbar->SetSizeLimit(TSizeLimit::MinHeight, kToolbarMinHeight);
  // 3. The limit before the growth: a growing edit does not measure itself by it.
  fEdit = addChild(*toolbar, std::make_unique<TTextEdit>(toolbar, kEditName.toString()));
  fEdit->NativeEdit().setMaxLength(kMaxMessageLength);
  fEdit->SetFlexGrow(1);
  fEdit->SetCaption(LangText(u"message"_s));
  bind(fEdit->onChanged, this, &TChatPanel::onEditChanged);
  fEdit->onDestroy.Program = [this](TObject*) { fEdit = nullptr; };
  auto* editMenu = static_cast<TMenuItemList*>(fEdit->Menu());
  editMenu->addItem(kSendName.toString(), u"enter"_s, false, false)->ProgramClick =
      TConfigNotifyEvent([this](TObject*) { sendClick(); });
  // 4.
  fSendButton = addChild(*toolbar, std::make_unique<TButton>(toolbar, kSendName.toString()));
  fSendButton->setEnabled(true);
  fSendButton->setEnabled(false);
  bind(fSendButton->onClick, this, &TChatPanel::sendClick);
  fSendButton->onDestroy.Program = [this](TObject*) { fSendButton = nullptr; };
  fSendButton->SetonClick(nullptr);
  bindTyping(*fSendButton);
  // 5.
  fVoiceButton = addChild(*toolbar, std::make_unique<TVoiceButton>(toolbar, kVoiceName.toString()));
  // Asking opens the devices when no sound has yet (the program's start puts that off).
  fVoiceButton->setEnabled(recordReady());
  fVoiceButton->SetSizeLimit(TSizeLimit::MinWidth, kVoiceMinWidth);
  bind(fVoiceButton->onClick, this, &TChatPanel::voiceClick);
  fVoiceButton->onDestroy.Program = [this](TObject*) { fVoiceButton = nullptr; };
  fVoiceButton->onStartLongClick.Program = [this](TObject*) { startVoiceRecording(); };
  fVoiceButton->onStopLongClick.Program = [this](TObject*) { stopVoiceRecording(); };
  // The writers bind the press machine and its timer to what the events now hold.
  fVoiceButton->SetonClick(nullptr);
  fVoiceButton->SetonStartLongClick(nullptr);
  bindTyping(*fVoiceButton);
  // 6. The list is past reading when its destruction event runs: the panel forgets it and its
  // menu first.
  fHistory = addChild(*this, std::make_unique<TListView>(this, kHistoryName.toString()));
  fHistory->SetCaption(LangText(u"_app_history_of_chat"_s));
  fHistory->SetFlexGrow(10);
  bind(fHistory->onClick, this, &TChatPanel::onHistoryClick);
  fHistory->onDestroy.Program = [this](TObject*) {
    fHistory = nullptr;
    forgetMenuItems();
    onHistoryDestroy();
  };
  // 7. The menu binds the list's press machine.
  auto* menu = static_cast<TMenuItemList*>(fHistory->Menu());
  const auto addItem = [this, menu](const QString& aName, const QString& aShortCut, void (TChatPanel::*aMember)()) {
    TMenuItem* item = menu->addItem(aName, aShortCut, false, false);
    item->SetVisible(false);
    item->ProgramClick = TConfigNotifyEvent([this, aMember](TObject*) { (this->*aMember)(); });
    return item;
  };
  fAddFriendItem = addItem(u"add_to_friend"_s, u"Shift+Enter"_s, &TChatPanel::addFriendClick);
  fShareRatingItem = addItem(u"sharerating"_s, u"ctrl+r"_s, &TChatPanel::shareRatingClick);
  SetMainLangCaption(*fShareRatingItem, u"sharerating"_s);
  fRemoveFriendItem = addItem(u"remove_from_friend"_s, u"del"_s, &TChatPanel::removeFriendClick);
  fBlockItem = addItem(u"block_unblock"_s, u"ctrl+b"_s, &TChatPanel::blockClick);
  SetMainLangCaption(*fBlockItem, u"block_user"_s);
  bindTyping(*fHistory);
  // 8.
  bind(fHistory->OnFocusItem, this, &TChatPanel::onHistoryFocus);
}

// The press machine has bound the control's key-down already: the wrapper keeps it and notes
// the shift state, which the character that follows does not carry.
void TChatPanel::bindTyping(TControl& aControl)
{
  TNativeControl::TEvents& events = aControl.Obj()->events();
  events.onKeyDown = [this, pressMachine = events.onKeyDown](quint16& key, TShiftState shift) {
    fTypingShift = shift;
    if (pressMachine)
      pressMachine(key, shift);
  };
  events.onKeyPress = [this](QChar& ch) { typeToEdit(ch, fTypingShift); };
}

// --- Menu, focus and input ---

TObject* TChatPanel::Menu()
{
  if (!PopupMenu())
    SetPopupMenu(std::make_unique<TPopupMenu>(
        this, Interf(), TGuiPlatform::installed()->createNativeMenu(TNativeMenuKind::Popup, *Obj())));
  return TContainer::Menu();
}

void TChatPanel::setFocus()
{
  selectFirstItem();
  if (fHistory)
    fHistory->setFocus();
}

void TChatPanel::selectFirstItem()
{
  if (fHistory && fHistory->Count() > 0 && fHistory->GetItemIndex() < 0)
    fHistory->SetItemIndex(0);
}

void TChatPanel::closeInput()
{
  if (fEdit)
    fEdit->NativeEdit().setReadOnly(true);
  for (TButton* button : {fSendButton, fVoiceButton})
    if (button)
      button->setEnabled(false);
}

// Send also waits for a text: a visible user with an empty edit has nothing to send.
void TChatPanel::setInvisible(bool invisible)
{
  if (fEdit)
    fEdit->setEnabled(!invisible);
  if (fVoiceButton)
    fVoiceButton->setEnabled(!invisible);
  if (fSendButton)
    fSendButton->setEnabled(!invisible && fEdit && !fEdit->GetText().trimmed().isEmpty());
}

bool TChatPanel::chatActive()
{
  const IChatGameRoom* game = GameRoom();
  return !game || game->chatEnabled();
}

// --- Users ---

TUser* TChatPanel::getUser(quint32 aID) const
{
  const auto* room = dynamic_cast<TCustomRoomInterf*>(Interf());
  const TCustomRoomCtrl* control = room ? room->Control() : nullptr;
  return control ? control->findUserByID(aID) : nullptr;
}

TUser* TChatPanel::LocalUser() const
{
  const auto* room = dynamic_cast<TCustomRoomInterf*>(Interf());
  return room ? room->User() : nullptr;
}

bool TChatPanel::IsLocal(const TUser* u) const
{
  return u && u == LocalUser();
}

IChatGameRoom* TChatPanel::GameRoom() const
{
  return dynamic_cast<IChatGameRoom*>(Interf());
}

TUser* TChatPanel::focusedUser() const
{
  const THistoryItem* entry = fHistory ? Entry(fHistory->GetItemIndex()) : nullptr;
  return entry ? entry->User() : nullptr;
}

TMainInterf* TChatPanel::MainScreen() const
{
  if (const auto* room = dynamic_cast<TCustomRoomInterf*>(Interf()))
    return room->MainScreen();
  return dynamic_cast<TMainInterf*>(MainInterf);
}

// --- Texts and sounds ---

QString TChatPanel::LangText(const QString& aKey, qint8 aForm) const
{
  const auto* screen = dynamic_cast<TCustomInterf*>(Interf());
  TCustomLang* lang = screen && screen->Lang() ? screen->Lang() : GlobalLang;
  return lang ? lang->get(aKey, aForm, false) : aKey;
}

QString TChatPanel::MainLangText(const QString& aKey, qint8 aForm) const
{
  const TMainInterf* main = MainScreen();
  TCustomLang* lang = main && main->Lang() ? main->Lang() : GlobalLang;
  return lang ? lang->get(aKey, aForm, false) : aKey;
}

void TChatPanel::SetMainLangCaption(TMenuItem& aItem, const QString& aKey) const
{
  const QString text = MainLangText(aKey);
  const TLangMissPause translated;
  aItem.SetCaption(text);
}

QString TChatPanel::Translit(const QString& aName) const
{
  const auto* screen = dynamic_cast<TCustomInterf*>(Interf());
  const TCustomLang* lang = screen && screen->Lang() ? screen->Lang() : GlobalLang;
  return lang ? lang->translit(aName) : aName;
}

qint8 TChatPanel::GenderForm(const TUser* u) const
{
  if (!u)
    return 0;
  return qint8(u->Gender() + (IsLocal(u) ? 4 : 0));
}

void TChatPanel::PlaySound(const QString& aName) const
{
  if (TMainInterf* main = MainScreen())
    main->playSound(aName);
}

void TChatPanel::Announce(const QString& aText, int aLifetime, bool aInterrupt)
{
  Announcement(aText, aLifetime, aInterrupt);
}

// --- Script class and registration ---

namespace {

using C = TChatPanel;

C* makeForScript(TObject* aOwner, const QString& aName)
{
  return std::make_unique<C>(aOwner, aName, nullptr).release();
}
void setFocusMethod(C* panel)
{
  panel->setFocus();
}
TObject* menuMethod(C* panel)
{
  return panel->Menu();
}

} // namespace

TControlClass TChatPanel::ControlClass()
{
  return {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
            return std::make_unique<C>(&aOwner, varToStr(aArgs.value(0)), nullptr);
          },
          [](TCustomControl& aControl, const TControlArgs&) {
            // A panel added to a chat room screen itself is that room's panel.
            if (auto* room = dynamic_cast<TChatRoomInterf*>(aControl.Owner()))
              room->SetChatPanel(static_cast<C*>(&aControl));
          }};
}

void TChatPanel::RegisterControlClass()
{
  ControlClasses::Register(u"TChatPanel"_s, ControlClass());
}

const TClassInfo& TChatPanel::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TChatPanel"_s, u"rooms"_s, &TContainer::ScriptClassInfo())
      .Factory<onMainThread<&makeForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
