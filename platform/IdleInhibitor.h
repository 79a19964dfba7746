// Keeps the desktop from going idle (screen saver, screen blanking, sleep after inactivity)
// while the program asks for it. A suspend the user asks for is never blocked.
#pragma once

#include <QString>

class TIdleInhibitor {
public:
  virtual ~TIdleInhibitor();
  // Takes the inhibition (with the reason shown to the user) or lets it go; repeating the
  // current state changes nothing.
  virtual void setInhibited(bool inhibited, const QString& reason) = 0;
  virtual bool inhibited() const = 0;
};
