// The windows of room screens: see RoomForms.h.
#include "rooms/RoomForms.h"

#include "appcore/SharedObjects.h" // GlobalLang
#include "cross_controls/forms/FormScreen.h"
#include "lang/CustomLang.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeForm.h"
#include "rooms/RoomFormScreen.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The language key of the chat view's spoken name.
constexpr QStringView kChatPanelNameKey = u"_app_chat_panel";

// A dialog window at its own first client size, its parts laid out for it.
void sizeClientArea(TDialogForm& form, QSize size)
{
  form.NativeForm().setClientSize(size);
  form.Realign();
}

} // namespace

TCustomRoomForm::TCustomRoomForm()
{
  sizeClientArea(*this, kClientSize);
}

TUserRoomForm::TUserRoomForm()
{
  sizeClientArea(*this, kClientSize);
}

// --- Chat rooms ---

TChatRoomForm::TChatRoomForm()
{
  sizeClientArea(*this, kClientSize);
}

void TChatRoomForm::FormDeactivate()
{
  IFormScreen* screen = Interf();
  if (screen && !screen->Destroyed())
    if (auto* room = dynamic_cast<IRoomFormScreen*>(screen))
      room->deactivateVoice();
  TDialogForm::FormDeactivate();
}

// --- The game window ---

struct TGameRoomForm::TGameParts {
  std::unique_ptr<TNativeControl> ChatPanel;
  std::unique_ptr<TNativeControl> StatusButton;
};

TGameRoomForm::TStatusLine TGameRoomForm::StatusLineLayout(QSize client, bool buttonShown, QSize buttonSize)
{
  const int w = client.width(), h = client.height();
  // 1. The bar gives way to the button only while the button shows.
  const int shortening = buttonShown ? buttonSize.width() : 0;
  TStatusLine line;
  // 2. A window narrower than the button leaves the bar no width rather than a negative one.
  line.StatusBar = QRect(0, h - kStatusBarHeight, std::max(w - shortening, 0), kStatusBarHeight);
  // 3. The button keeps its size in the bottom right corner.
  line.StatusButton = QRect(QPoint(w - buttonSize.width(), h - buttonSize.height()), buttonSize);
  return line;
}

TGameRoomForm::TLayout TGameRoomForm::GameLayout(QSize client, bool buttonShown, QSize buttonSize)
{
  TLayout layout;
  // The two views cover the same area above the strip, which stays reserved while the bar is
  // hidden.
  layout.MainPanel = QRect(0, 0, client.width(), std::max(client.height() - kStatusBarHeight, 0));
  layout.ChatPanel = layout.MainPanel;
  layout.Status = StatusLineLayout(client, buttonShown, buttonSize);
  return layout;
}

TGameRoomForm::TGameRoomForm() : fGameParts(std::make_unique<TGameParts>())
{
  TGuiPlatform& desktop = *TGuiPlatform::installed();
  // 1. The chat view: no caption, hidden until the screen shows it instead of the game view.
  // Tab goes round its controls; a screen reader names the view as focus enters it.
  auto& chat = fGameParts->ChatPanel = desktop.createNativeControl(TNativeKind::Panel);
  chat->setComponentName(u"chatPanel"_s);
  chat->setTabStop(false);
  chat->setVisible(false);
  chat->setAccRole(kAccRoleGrouping);
  if (GlobalLang)
    chat->setAccName(GlobalLang->get(kChatPanelNameKey.toString(), 0, false), false);
  chat->setNativeParent(&NativeWindow());
  // 2. The status button: hidden until it has a caption.
  auto& button = fGameParts->StatusButton = desktop.createNativeControl(TNativeKind::Button);
  button->setComponentName(u"statusButton"_s);
  button->setVisible(false);
  button->setBounds(QRect(QPoint(0, 0), kStatusButtonSize));
  button->setNativeParent(&NativeWindow());
  // 3. The first size; the dialog window's resize handling realigns from then on.
  sizeClientArea(*this, kClientSize);
}

TGameRoomForm::~TGameRoomForm() = default;

void TGameRoomForm::Realign()
{
  // 1. The base window's (not the dialog window's status layout, which this one replaces).
  TMirvoForm::Realign();
  // 2. The two views.
  const TLayout layout = GameLayout(
      NativeForm().clientSize(), fGameParts->StatusButton->isVisible(), fGameParts->StatusButton->bounds().size());
  Container()->setBounds(layout.MainPanel);
  fGameParts->ChatPanel->setBounds(layout.ChatPanel);
  // 3. The status line.
  RealignStatus();
}

void TGameRoomForm::RealignStatus()
{
  TNativeControl& button = *fGameParts->StatusButton;
  const TStatusLine line = StatusLineLayout(NativeForm().clientSize(), button.isVisible(), button.bounds().size());
  StatusBarControl().setBounds(line.StatusBar);
  button.setBounds(line.StatusButton);
}

IRoomFormScreen* TGameRoomForm::liveRoomScreen() const
{
  IFormScreen* screen = Interf();
  if (!screen || screen->Destroyed())
    return nullptr;
  return dynamic_cast<IRoomFormScreen*>(screen);
}

void TGameRoomForm::FormActivate()
{
  // 1. Once per change: a window that counts as active already does nothing.
  if (Activated())
    return;
  // 2.
  if (IRoomFormScreen* screen = liveRoomScreen())
    screen->Activate();
  // 3.
  TDialogForm::FormActivate();
}

void TGameRoomForm::FormDeactivate()
{
  // 1.
  if (!Activated())
    return;
  // 2. Marks the window not activated.
  TDialogForm::FormDeactivate();
  // 3. A running offline game is kept for a later resume.
  if (IRoomFormScreen* screen = liveRoomScreen())
    screen->saveRoomData();
}

TNativeControl& TGameRoomForm::ChatPanel() const
{
  return *fGameParts->ChatPanel;
}

void TGameRoomForm::SetChatPanelName(const QString& name)
{
  fGameParts->ChatPanel->setAccName(name, true);
}

TNativeControl& TGameRoomForm::StatusButton() const
{
  return *fGameParts->StatusButton;
}

QString TGameRoomForm::StatusButtonCaption() const
{
  return fGameParts->StatusButton->text();
}

void TGameRoomForm::SetStatusButtonCaption(const QString& caption)
{
  fGameParts->StatusButton->setText(caption);
  fGameParts->StatusButton->setVisible(!caption.isEmpty());
  RealignStatus();
}

void TGameRoomForm::SetStatusButtonClick(std::function<void()> onClick)
{
  fGameParts->StatusButton->events().onClick = std::move(onClick);
}
