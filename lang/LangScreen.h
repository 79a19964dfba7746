// ILangScreen: what text lookups need of a screen (its constants, identifier and, for a room
// screen, its control name and title). The screens implement it.
#pragma once

#include <QString>

class TNameValueList;

class ILangScreen {
public:
  virtual ~ILangScreen() = default;
  // The identifier that names the screen's overlay entries ("<id>.<key>").
  virtual QString screenId() const = 0;
  // The screen's language constants (names trimmed and lower-cased).
  virtual TNameValueList& constants() = 0;
  virtual bool isRoomScreen() const = 0;
  // A room screen's control name and title (the title text, else the control name).
  virtual QString controlName() const = 0;
  virtual QString title() const = 0;
};
