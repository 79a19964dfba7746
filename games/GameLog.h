// TGameLog, the game log of a served development game room: one file per room screen in the
// log folder, named by the room's screen identifier and server id, holding each game's entries
// ("sc", "sp", "p", "u", "c") as UTF-16LE code units, each entry followed by the unit CR
// (0D 00), with no byte-order signature, no line feed and no header. The game room control
// owns one and writes every entry through it (its Log).
//
// Entries are converted in one pass into a buffer that is written out at the end of each step
// (Flush), so that the file ends with whole steps; a buffer past kFlushBytes is written out at
// once, and an entry left in the buffer is written out when the main loop next runs.
//
// A game log never fails a game step: every file error is caught here.
//   - A file that cannot be created (the folder cannot be made or written, or the name is
//     refused) leaves the log closed; the next entry tries again. The failure is written to the
//     application log once per game.
//   - A write error loses what the buffer held and closes the file; the next entry opens it
//     again for appending, so the earlier entries of the game stay.
//   - Only the first file this log opens empties an existing file of that name.
//
// Main thread only.
#pragma once

#include "core/CHandle.h"
#include "core/MainLoop.h"

#include <QByteArray>
#include <QString>

#include <functional>

// What the room says about the moment an entry is written.
struct TGameLogMoment {
  // i__.started.
  bool Started = false;
  // The configuration's IsRealStart (this instance went through the start itself).
  bool RealStart = false;
  // This instance serves the room and the room is not offline.
  bool ServesOnline = false;
};

class TGameLog {
public:
  // Buffered bytes past which an entry is written out at once: it bounds the memory a long
  // step takes (a step of a large game writes its whole configuration).
  static constexpr qsizetype kFlushBytes = qsizetype(64) * 1024;

  // aBaseName: the screen identifier followed by the decimal server id; the file is
  // "<log folder>/" + aBaseName + ".log", the name checked by screenFileName when the file is
  // first opened. aLoop: where a pending entry is written out; nullptr writes out only on Flush.
  // aOpenFlag (may be nullptr): a flag of the owner kept equal to IsOpen.
  TGameLog(MainLoop* aLoop, const QString& aBaseName, bool* aOpenFlag = nullptr);
  TGameLog(const TGameLog&) = delete;
  TGameLog& operator=(const TGameLog&) = delete;
  // Writes out what is pending, then closes the file.
  ~TGameLog();

  // Logging is switched on at a game's start and off by the first entry after its end. A
  // switch from off to on begins a new game for the once-per-game report of failures.
  bool Enabled() const noexcept { return fEnabled; }
  void SetEnabled(bool aValue) noexcept;
  bool IsOpen() const noexcept { return bool(fFile); }

  // One entry (the room control's Log):
  //   1. nothing while logging is off;
  //   2. while the game runs (started or really started) and the file is open or the room is
  //      served online: the file is opened when closed (see the top), then a non-empty text is
  //      added as its code units and CR;
  //   3. logging := started.
  void Write(const QString& s, const TGameLogMoment& aMoment);
  // Writes out the buffered entries (the end of a step).
  void Flush() noexcept;
  // Writes out what is pending and closes the file.
  void Close() noexcept;

  // The file's path while the name is taken; empty for a refused name or no log folder.
  QString FilePath() const;

  // Test hook: asked before each write of the buffer; false stands for a write error there.
  // An empty function removes the hook.
  static void setWriteHook(std::function<bool()> aHook);

private:
  // Opens the file (emptied the first time, appended to afterwards); false when it cannot be.
  bool open();
  // The failure in the application log, once per game.
  void report(const QString& aText) noexcept;
  void schedule();
  void setFile(int aFd) noexcept;

  MainLoop* fLoop;
  QString fBaseName;
  TFd fFile;
  bool* fOpenFlag;
  QByteArray fBuffer;
  bool fEnabled = false;
  // A file was opened once: later opens append.
  bool fCreated = false;
  // A failure of this game is in the application log.
  bool fReported = false;
  bool fScheduled = false;
};
