// What the program's controls tell the desktop's accessibility bridge, mended on the way there:
// one update handler of Qt's accessibility events, installed once, that
// - masks a password: Qt's line edit tells its text changes (inserted, removed, replaced) with
//   the real text, a password's too; those of an edit in password mode reach the desktop with
//   one star a character instead;
// - reads a list at its row: when one of the program's lists takes the focus, Qt tells the
//   focus of the list alone, and a screen reader reads the list's name and its number of rows
//   but not the row the user is on; the event goes on as the focus of the list's current row
//   (the row's own event names its list), as a list on other desktops reports the item the
//   focus lands on. A list without a current row keeps its own event.
//
// Main thread only.
#pragma once

// Installs the handler; runs once, later calls do nothing.
void filterAccessibleEvents();
