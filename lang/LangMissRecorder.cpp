// The installed miss recorder and the per-thread pause of recording.
#include "lang/LangMissRecorder.h"

#include <atomic>
#include <stdexcept>

namespace {

std::atomic<TLangMissRecorder*> gRecorder = nullptr;
// A count rather than a flag, because pauses nest: a reference inside a paused getNum can start
// another getNum, and recording resumes only when the outermost pause ends.
thread_local int tPaused = 0;

} // namespace

TLangMissRecorder::TLangMissRecorder()
{
  TLangMissRecorder* none = nullptr;
  // The exchange succeeds only while no recorder is installed. A constructor that throws never
  // gets its destructor run, so the failed second recorder cannot uninstall the first.
  if (!gRecorder.compare_exchange_strong(none, this))
    throw std::logic_error("a language miss recorder is already installed");
}

TLangMissRecorder::~TLangMissRecorder()
{
  gRecorder.store(nullptr);
}

QStringList TLangMissRecorder::keys() const
{
  std::lock_guard lock(fMutex);
  return fKeys;
}

void TLangMissRecorder::clear()
{
  std::lock_guard lock(fMutex);
  fKeys.clear();
}

void TLangMissRecorder::record(const QString& key)
{
  TLangMissRecorder* recorder = gRecorder.load();
  if (!recorder || tPaused > 0 || key.trimmed().isEmpty())
    return;
  std::lock_guard lock(recorder->fMutex);
  // Keys compare exactly, so two spellings that differ in case are both kept.
  if (!recorder->fKeys.contains(key))
    recorder->fKeys.append(key);
}

TLangMissPause::TLangMissPause() noexcept
{
  ++tPaused;
}

TLangMissPause::~TLangMissPause()
{
  --tPaused;
}
