// TScriptWriteScope, the mark that tells the parameter model a change comes from a script, so
// that settings only the user may write (isUserOnlySetting) refuse it.
//
// The mark belongs to the calling thread and lasts as long as the scope that raised it; an
// inner scope may raise or lower it, and the outer state comes back when the inner one ends.
// Who raises it: the script interface of the parameter model around every script call, on
// the thread that serves the call (a worker's call runs on the main thread, and its mark goes
// with it). A settings panel's control that a script changes must raise it around the write
// it causes, so that the panel's write passes the same check. Who lowers it: the reading of
// the user's settings file (TSettingsFile::Load), which is the user's word, not the script's.
#pragma once

class TScriptWriteScope {
public:
  // Marks the calling thread's changes as a script's (scriptWrites) or as not a script's.
  explicit TScriptWriteScope(bool scriptWrites) noexcept;
  ~TScriptWriteScope();
  TScriptWriteScope(const TScriptWriteScope&) = delete;
  TScriptWriteScope& operator=(const TScriptWriteScope&) = delete;

  // Whether the calling thread's changes are a script's now.
  static bool active() noexcept;

private:
  bool fOuter;
};
