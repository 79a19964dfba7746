// Speech for tests: records what would reach the speech service, with a screen reader that
// runs or not and a service that can refuse connections.
#pragma once

#include "platform/SpeechOutput.h"

#include <vector>

class THeadlessSpeechOutput : public TSpeechOutput {
public:
  enum class TCall { Open, Close, Speak, Cancel };
  struct TEntry {
    TCall Call;
    QString Text;   // what Speak said
    bool Interrupt; // Speak asked to interrupt
  };

  bool screenReaderRunning() const override { return fScreenReader; }
  bool open() override;
  bool isOpen() const override { return fOpen; }
  void close() override;
  bool speak(const QString& text, bool interrupt) override;
  bool cancel() override;

  void setScreenReaderRunning(bool running) { fScreenReader = running; }
  // While refusing, open() fails (and one failure is counted per closed period).
  void setRefusing(bool refusing) { fRefusing = refusing; }
  const std::vector<TEntry>& entries() const { return fEntries; }
  void clearEntries() { fEntries.clear(); }
  // Speech said so far, one line per Speak ("text" or "!text" when interrupting).
  QStringList spoken() const;
  int failedOpens() const { return fFailedOpens; }

private:
  std::vector<TEntry> fEntries;
  bool fScreenReader = false;
  bool fRefusing = false;
  bool fOpen = false;
  bool fFailureCounted = false;
  int fFailedOpens = 0;
};
