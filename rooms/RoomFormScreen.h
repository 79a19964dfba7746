// What a room window asks of the room screen it shows: the game window switches the screen on
// when it becomes the active window and has it save a running offline game when it stops being
// it; the chat window has it send a running voice message. The room screen (TCustomRoomInterf) implements it; the window finds it through the
// screen it shows (TMirvoForm::Interf), once that screen is whole and until its teardown
// begins (IFormScreen::Destroyed). A GUI screen that implements it overrides Activate once,
// for both its bases.
//
// Main thread only.
#pragma once

class IRoomFormScreen {
public:
  virtual ~IRoomFormScreen() = default;
  // The window became the active one: the screen's sound store goes on (TGuiInterf::Activate).
  virtual void Activate() = 0;
  // The window stopped being the active one: the screen keeps what it must for a later resume
  // (a running offline game); true when it saved something.
  virtual bool saveRoomData() = 0;
  // The chat window stopped being the active one: a running voice message is finished and
  // sent; false for a screen without a chat panel.
  virtual bool deactivateVoice() { return false; }
};
