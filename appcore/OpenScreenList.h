// The open screens of InterfaceList as the core and the shell windows use them: screens add
// and remove themselves here, and every change that may move the keep-screen-on state reaches
// the one listener (the tray window, which holds the idle inhibition).
#pragma once

#include <QString>

#include <functional>

class ICoreScreen;
class TObject;

// The screen at a list index; nullptr for an entry whose object is gone or is no screen.
ICoreScreen* coreScreenAt(qint32 index);
// A screen joins the list under its full identifier (nothing while there is no list).
void addOpenScreen(const QString& key, TObject* screen);
// The screen's entry leaves the list, when it has one.
void removeOpenScreen(const TObject* screen);
// A screen's keep-screen-on flag changed.
void openScreensChanged();
// Whether some open screen that is not being destroyed asks to keep the screen on.
bool anyScreenKeepsScreenOn();
// Called after every addition, removal and flag change (main thread); empty: none.
void setOpenScreensListener(std::function<void()> listener);
