// The room windows' geometry rows, run on the headless backend (RoomFormsTest.cpp) and over
// Qt's native controls (RoomFormsQtTest.cpp): a window, what the user and the screen did to it,
// and where its parts go.
#pragma once

#include "rooms/RoomForms.h"

#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <ostream>

namespace room_form_test {

enum class TWindow { Custom, User, Chat, Game };

inline std::unique_ptr<TDialogForm> makeWindow(TWindow window)
{
  switch (window) {
  case TWindow::Custom: return std::make_unique<TCustomRoomForm>();
  case TWindow::User: return std::make_unique<TUserRoomForm>();
  case TWindow::Chat: return std::make_unique<TChatRoomForm>();
  case TWindow::Game: return std::make_unique<TGameRoomForm>();
  }
  return nullptr;
}

struct TWindowRow {
  const char* Name;
  TWindow Window;
  // The client size the user gives the window; none: the first size.
  std::optional<QSize> Resized;
  bool BarShown;
  // The game window's status button caption (empty: hidden).
  const char16_t* Caption;
  QSize Client;
  QRect MainPanel, StatusBar;
  // The game window's status button.
  QRect StatusButton;
};

inline void PrintTo(const TWindowRow& row, std::ostream* out)
{
  *out << row.Name;
}

// clang-format off
inline const TWindowRow kWindowRows[] = {
    {"CustomFirstSize", TWindow::Custom, std::nullopt, false, u"", {320, 240}, {0, 0, 320, 221}, {0, 221, 320, 19}, {}},
    {"CustomFirstSizeBarShown", TWindow::Custom, std::nullopt, true, u"", {320, 240}, {0, 0, 320, 221}, {0, 221, 320, 19}, {}},
    {"CustomResized", TWindow::Custom, QSize(500, 400), true, u"", {500, 400}, {0, 0, 500, 381}, {0, 381, 500, 19}, {}},
    {"UserFirstSize", TWindow::User, std::nullopt, false, u"", {320, 240}, {0, 0, 320, 221}, {0, 221, 320, 19}, {}},
    {"UserResized", TWindow::User, QSize(400, 300), false, u"", {400, 300}, {0, 0, 400, 281}, {0, 281, 400, 19}, {}},
    {"ChatFirstSize", TWindow::Chat, std::nullopt, false, u"", {316, 239}, {0, 0, 316, 220}, {0, 220, 316, 19}, {}},
    {"ChatResizedBarShown", TWindow::Chat, QSize(420, 310), true, u"", {420, 310}, {0, 0, 420, 291}, {0, 291, 420, 19}, {}},
    {"GameFirstSize", TWindow::Game, std::nullopt, false, u"", {304, 236}, {0, 0, 304, 217}, {0, 217, 304, 19}, {229, 211, 75, 25}},
    {"GameBarShownButtonHidden", TWindow::Game, std::nullopt, true, u"", {304, 236}, {0, 0, 304, 217}, {0, 217, 304, 19}, {229, 211, 75, 25}},
    {"GameButtonShown", TWindow::Game, std::nullopt, true, u"Play again", {304, 236}, {0, 0, 304, 217}, {0, 217, 229, 19}, {229, 211, 75, 25}},
    {"GameResizedButtonShown", TWindow::Game, QSize(640, 480), false, u"Hurry", {640, 480}, {0, 0, 640, 461}, {0, 461, 565, 19}, {565, 455, 75, 25}},
    {"GameResizedButtonHidden", TWindow::Game, QSize(640, 480), true, u"", {640, 480}, {0, 0, 640, 461}, {0, 461, 640, 19}, {565, 455, 75, 25}},
};
// clang-format on

} // namespace room_form_test
