// Recorded speech: see HeadlessSpeechOutput.h.
#include "platform/headless/HeadlessSpeechOutput.h"

#include <QStringList>

using namespace Qt::StringLiterals;

// Keeps a log of open, close, speak and cancel calls in place of a speech service. Speaking and
// cancelling open the connection on demand, so the log can gain an Open entry just before theirs,
// and a refused open leaves no entry at all.
bool THeadlessSpeechOutput::open()
{
  if (fOpen)
    return true;
  if (fRefusing) {
    if (!fFailureCounted)
      ++fFailedOpens;
    fFailureCounted = true;
    return false;
  }
  fOpen = true;
  fEntries.push_back({TCall::Open, {}, false});
  return true;
}

void THeadlessSpeechOutput::close()
{
  // Reset even when nothing is open, so that the next refused open counts as a new failure.
  fFailureCounted = false;
  if (!fOpen)
    return;
  fOpen = false;
  fEntries.push_back({TCall::Close, {}, false});
}

bool THeadlessSpeechOutput::speak(const QString& text, bool interrupt)
{
  if (!open())
    return false;
  fEntries.push_back({TCall::Speak, text, interrupt});
  return true;
}

bool THeadlessSpeechOutput::cancel()
{
  if (!open())
    return false;
  fEntries.push_back({TCall::Cancel, {}, false});
  return true;
}

QStringList THeadlessSpeechOutput::spoken() const
{
  QStringList lines;
  for (const auto& entry : fEntries)
    if (entry.Call == TCall::Speak)
      lines << (entry.Interrupt ? u"!"_s : QString()) + entry.Text;
  return lines;
}
