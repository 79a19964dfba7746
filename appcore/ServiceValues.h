// The values the service sets through the meta lines of its replies and the rest of the
// program reads: the application update offer and the main screen's flags and lists. The
// globals holding them are declared with the core's others (CoreGlobals.h). Main thread.
#pragma once

#include <QString>

// The application update offer.
struct TUpdater {
  bool Exists = false;   // url and version are known and size is not 0
  bool NoSilent = false; // the offer may not be installed without asking
  QString version;
  QString url;
  quint32 size = 0;
};

// What the main screen reads of the service's replies.
struct TMainScreenValues {
  // Rooms to open after the next completed request: items separated by "|", each a screen
  // kind, "_", a room name, "#" and a server id.
  QString pendingRooms;
  qint32 unreadNotifications = 0;
  // The service's "ts" value; the friend list reads its low 16 bits.
  qint32 tsValue = 0;
  bool frozen = false;
  QString clientAddress;
  bool betAllowed = false;
  qint64 gameFee = 0; // not 0: rooms get the parameter "fee"
};
