// Registering the program as the handler of a URL scheme for the current user: a desktop
// entry in $XDG_DATA_HOME/applications declaring x-scheme-handler/<scheme>, made the
// default handler with xdg-mime.
#pragma once

#include <QString>

#include <sys/types.h>

// Writes "<scheme>-url-handler.desktop" (named name, with icon when not empty) whose Exec
// runs program (its path, quoted by the desktop-entry rules) with the address ("%u"), then
// runs "xdg-mime default <file> x-scheme-handler/<scheme>" and waits for it. True when the
// entry was written and xdg-mime succeeded; false for a scheme that is not a URL scheme
// (a letter, then letters, digits, "+", "-" or "."), when the entry cannot be written, or
// when xdg-mime fails. Calling it again writes the same entry: an entry already holding it
// is left untouched.
bool registerUrlProtocol(const QString& scheme, const QString& name, const QString& icon, const QString& program);
// The same registration without waiting: writes the entry and starts xdg-mime. The id of
// xdg-mime's process, for the caller to wait for (waitForProcess: 0 when it succeeded); -1
// when the scheme is not a URL scheme, the entry cannot be written or xdg-mime cannot start.
pid_t startUrlProtocolRegistration(const QString& scheme,
                                   const QString& name,
                                   const QString& icon,
                                   const QString& program);

// One argument of an Exec line: in double quotes, with '"', '`', '$' and '\' escaped by a
// backslash, and '%' doubled.
QString quoteExecArgument(const QString& argument);
// A value of a desktop entry as its file stores it: '\', line breaks, tabs and carriage
// returns escaped.
QString escapeDesktopValue(const QString& value);
