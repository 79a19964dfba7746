// What the chat panel's voice button asks of its room screen: the room's voice message, which
// the room records, cuts into chunks and sends while the member talks. The chat room screen
// implements it with the voice recording; the panel records nothing in a screen without it.
//
// Main thread only.
#pragma once

#include <QString>

class IChatVoiceRoom {
public:
  virtual ~IChatVoiceRoom() = default;
  // Starts a voice message to aTo ("*": everyone); whether the recording started.
  virtual bool startVoiceMessage(const QString& aTo) = 0;
  // Stops the recording and sends the message's last chunk; whether the recording stopped.
  virtual bool finishVoiceMessage() = 0;
  // Whether a voice message is being recorded.
  virtual bool VoiceRecording() const = 0;
};
