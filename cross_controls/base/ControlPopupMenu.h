// What a control needs of its script popup menu: the item list scripts see, how many items it
// holds, and showing it at a point of the screen. The popup menu implements it over its native
// menu; the control owns it and frees it (and with it the native menu) when it goes.
//
// Main thread only.
#pragma once

class TObject;

class IControlPopupMenu {
public:
  virtual ~IControlPopupMenu() = default;
  // The menu's item list as scripts reach it (never nullptr while the menu lives).
  virtual TObject* ItemList() const = 0;
  virtual int ItemCount() const = 0;
  // Shows the native menu at (x, y) of the screen, without waiting for the user's choice.
  virtual void Popup(int x, int y) = 0;
};
