// Finding open screens, and the accessibility flag, for screens and scripts.
#pragma once

#include <QString>

#include <optional>

class TObject;

// What the finders ask of an open screen; the screen base implements it.
class IOpenScreen {
public:
  virtual ~IOpenScreen() = default;
  // The screen's identifier text (`Id`).
  virtual QString screenId() const = 0;
  // Set when the screen starts to be torn down.
  virtual bool isDestroyed() const = 0;
  // The server room id of a room screen; nullopt for other screens.
  virtual std::optional<quint32> serverRoomId() const = 0;
};

// With byId false: the screen stored in InterfaceList under the key name (the list's own
// key comparison), nil when there is none or it is being destroyed. With byId true: the first
// screen in list order whose Id equals name exactly, destroyed or not.
TObject* findInterface(const QString& name, bool byId);
// The first room screen in list order with that server room id; nil when none.
TObject* findRoomInterface(quint32 serverRoomId);
// SpeechOutputActive: a screen reader runs and speech output works.
bool isAccessibilityEnabled();
