// Speech through the desktop's speech service (speech-dispatcher, the daemon screen readers
// speak through), and whether a screen reader runs. The speech layer above decides when to
// speak; this is the client: it opens its connection only when asked to speak, cancel or open,
// and speaks with the priority of messages, cancelling only what this program said.
//
// Main thread only.
#pragma once

#include <QString>

#include <functional>

class TSpeechOutput {
public:
  virtual ~TSpeechOutput();
  // Whether a screen reader runs now (the desktop's accessibility status, followed as it
  // changes, or a screen-reader process of the user).
  virtual bool screenReaderRunning() const = 0;
  // Opens the connection when it is closed; whether it is open afterwards. A failure is
  // logged once until the next close().
  virtual bool open() = 0;
  virtual bool isOpen() const = 0;
  // Closes the connection; the next open(), speak() or cancel() opens it again.
  virtual void close() = 0;
  // Says the text; when interrupting, first cancels what this program said. Opens the
  // connection when needed; false when it is not open.
  virtual bool speak(const QString& text, bool interrupt) = 0;
  // Cancels what this program said. Opens the connection when needed; false when it is not
  // open.
  virtual bool cancel() = 0;
};
