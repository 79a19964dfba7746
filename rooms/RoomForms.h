// The windows of room screens, all dialog windows (DialogForm.h: a main panel, the screen's
// container, above a status strip of TDialogForm::kStatusBarHeight pixels that stays reserved
// while the status bar is hidden):
// - TCustomRoomForm, the window of a custom room, TUserRoomForm, that of a user room, and
//   TChatRoomForm, that of a chat room: the dialog window at their own first client size.
// - TGameRoomForm, the window of a game room: besides the main panel (the game view) a hidden
//   chat panel over the same area (the chat view), and a hidden status button in the bottom
//   right corner that shortens the status bar while it shows. Its activation switches its
//   screen on once per change, and its deactivation has the screen save a running offline game
//   (RoomFormScreen.h).
//
// Every part is a native control of the platform seam, so the windows run on both backends.
// Main thread only.
#pragma once

#include "screens/dialogs/DialogForm.h"

#include <QRect>
#include <QSize>

#include <functional>

class IRoomFormScreen;

class TCustomRoomForm : public TDialogForm {
public:
  // The client size at creation.
  static constexpr QSize kClientSize{320, 240};

  TCustomRoomForm();
};

class TUserRoomForm : public TDialogForm {
public:
  // The client size at creation.
  static constexpr QSize kClientSize{320, 240};

  TUserRoomForm();
};

// --- Chat rooms ---
// The window of a chat room: the dialog window at its own first client size. Its
// deactivation has the screen send a running voice message (RoomFormScreen.h).
class TChatRoomForm : public TDialogForm {
public:
  // The client size at creation.
  static constexpr QSize kClientSize{316, 239};

  TChatRoomForm();
  // The screen's deactivateVoice, then the base window's deactivation.
  void FormDeactivate() override;
};

class TGameRoomForm : public TDialogForm {
public:
  // The client size at creation.
  static constexpr QSize kClientSize{304, 236};
  // The status button's size at creation; it keeps it (only its place follows the window).
  static constexpr QSize kStatusButtonSize{75, 25};

  // Where the status line's parts go in a client area: the status bar along the bottom strip,
  // ending where the status button begins while the button shows; the button in the bottom
  // right corner at its own size.
  struct TStatusLine {
    QRect StatusBar, StatusButton;
    bool operator==(const TStatusLine&) const = default;
  };
  // The whole window: the main and the chat panel over the area above the strip, then the
  // status line.
  struct TLayout {
    QRect MainPanel, ChatPanel;
    TStatusLine Status;
    bool operator==(const TLayout&) const = default;
  };
  static TStatusLine StatusLineLayout(QSize client, bool buttonShown, QSize buttonSize);
  static TLayout GameLayout(QSize client, bool buttonShown, QSize buttonSize);

  TGameRoomForm();
  ~TGameRoomForm() override;

  // The main panel (the game view), as for every dialog window.
  using TDialogForm::Container;
  // The game layout: GameLayout of the client size and the status button.
  void Realign() override;
  // The status line alone: StatusLineLayout of the client size and the status button.
  void RealignStatus();

  // Once per change of the activated flag: the screen's Activate before the base window's
  // activation, the screen's saveRoomData after its deactivation. A screen that is being torn
  // down is left alone.
  void FormActivate() override;
  void FormDeactivate() override;

  // The chat view: a panel over the main panel's area, hidden at first; the room screen puts
  // its chat panel in it and shows one view at a time. A screen reader names it by
  // SetChatPanelName (the translation of "_app_chat_panel" at creation).
  TNativeControl& ChatPanel() const;
  void SetChatPanelName(const QString& name);
  // The status button: a push button whose caption is its spoken name. Setting the caption
  // shows the button exactly when the caption is not empty and lays the status line out
  // again, so a shown button always has a name.
  TNativeControl& StatusButton() const;
  QString StatusButtonCaption() const;
  void SetStatusButtonCaption(const QString& caption);
  // The button's click (empty: none).
  void SetStatusButtonClick(std::function<void()> onClick);

private:
  // The room screen of the window, nullptr when it has none or its screen is no room screen
  // or is being torn down.
  IRoomFormScreen* liveRoomScreen() const;

  struct TGameParts;
  std::unique_ptr<TGameParts> fGameParts;
};
