// A test hook on the text lookup: while a recorder is installed, every key whose lookup found no
// text and fell back to the key itself is recorded, so a test can run a screen and assert that it
// showed only translated texts. With no recorder installed the lookup records nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

class TLangMissRecorder {
public:
  // Installs this recorder; one at a time (a second while one is installed raises
  // std::logic_error). The destructor uninstalls it.
  TLangMissRecorder();
  ~TLangMissRecorder();
  TLangMissRecorder(const TLangMissRecorder&) = delete;
  TLangMissRecorder& operator=(const TLangMissRecorder&) = delete;

  // The missed keys in the order of their first miss, each once.
  QStringList keys() const;
  void clear();

  // Called by the lookup for a key that fell back to itself; lookups from any thread.
  static void record(const QString& key);

private:
  mutable std::mutex fMutex;
  QStringList fKeys;
};

// Within its scope the lookups of the calling thread record no miss: for lookups whose argument
// is a text already translated rather than a key (the second pass of a number-form lookup).
class TLangMissPause {
public:
  TLangMissPause() noexcept;
  ~TLangMissPause();
  TLangMissPause(const TLangMissPause&) = delete;
  TLangMissPause& operator=(const TLangMissPause&) = delete;
};
