// The meta lines of the service's replies: lines "name=value" whose names are "$", two
// letters and "$". StripReplyMeta takes them out of a reply text, applies each to the
// program-wide values (Updater, MainScreenValues, ShareFriendLogins), the general settings,
// the local user and the network thread, and returns the rest of the text. Main thread.
//
// Deviation, for a fault of the classic reader: a number that does not parse in "$us$",
// "$sx$" or "$fg$" leaves its value unchanged and the other keys are still read ("$cn$" and
// "$ts$" take 0, as they always did); nothing raises for a bad value.
#pragma once

#include <QString>

// What the meta lines reach of the network thread. Main thread.
class IReplyMetaHost {
public:
  virtual ~IReplyMetaHost() = default;
  // "$sc$": a token the service issued for the last sign-in login.
  virtual void SaveLoginToken(const QString& token) = 0;
  // Whether the client exists and is online; whether its own presence is offline.
  virtual bool clientOnline() const = 0;
  virtual bool ownPresenceOffline() const = 0;
  // Sends the own presence again (the presence last sent is forgotten first).
  virtual void ResendPresence() = 0;
};

// Reads and applies the meta lines of `text`; the other lines stay in their order, joined
// with CR LF and trimmed. With `saveToken` off (a package read from the cache) "$sc$" saves
// nothing. `host` may be null (nothing of the thread is reached).
void StripReplyMeta(QString& text, bool saveToken, IReplyMetaHost* host);
