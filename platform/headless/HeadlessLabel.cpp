// The label kind for tests: see HeadlessLabel.h.
#include "platform/headless/HeadlessLabel.h"

#include "platform/headless/HeadlessGuiPlatform.h"

#include <algorithm>

// Keeps the label out of the Tab order, checks its focus control against the platform's live
// controls on every read, and estimates its wrapped height from a character width and line height
// derived from the font size.
THeadlessLabel::THeadlessLabel(THeadlessGuiPlatform& platform) : THeadlessNativeControl(platform, TNativeKind::Label)
{
  setTabStop(false);
}

TNativeControl* THeadlessLabel::focusControl() const
{
  const auto& live = platform().nativeControls();
  // Only the address is compared, so a control freed since setFocusControl is never dereferenced.
  const bool lives = std::find(live.begin(), live.end(), fFocusControl) != live.end();
  return lives ? fFocusControl : nullptr;
}

int THeadlessLabel::heightForWidth(int width) const
{
  const qsizetype perLine = std::max(1, width / headlessCharWidth(fontSize()));
  int lines = 0;
  for (const QString& paragraph : text().split(u'\n')) {
    qsizetype used = -1; // -1: the line is empty
    ++lines;
    for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
      // The 1 is the space between words: at 10 characters per line, "hello world" needs 5 + 1 + 5
      // = 11 and wraps to two lines.
      if (used >= 0 && used + 1 + word.size() > perLine) {
        ++lines;
        used = -1;
      }
      used = used < 0 ? word.size() : used + 1 + word.size();
    }
  }
  return lines * headlessLineHeight(fontSize());
}
