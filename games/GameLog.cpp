// TGameLog: the game log's file, its buffer and its failures; and the game room control's Log,
// which writes every entry of its game through it.
#include "games/GameLog.h"

#include "core/Dirs.h"
#include "core/Log.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "rooms/RoomHost.h"
#include "screens/gui/ScreenFileNames.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>

using namespace Qt::StringLiterals;

namespace {

// The code unit that ends every entry.
constexpr char16_t kEntryEnd = u'\r';
constexpr QStringView kExtension = u".log";

// One hook shared by every log in the process; when it returns false, Flush takes the write as
// failed with EIO without touching the file.
std::function<bool()>& writeHook()
{
  static std::function<bool()> hook;
  return hook;
}

QString systemError(int aError)
{
  return QString::fromLocal8Bit(std::strerror(aError));
}

// Appends the text's code units and CR as UTF-16LE.
void appendEntry(QByteArray& aBuffer, const QString& s)
{
  const qsizetype start = aBuffer.size();
  const qsizetype units = s.size();
  // Grows by the text plus one unit for the CR: "ab" adds (2 + 1) * 2 = 6 bytes.
  aBuffer.resize(start + (units + 1) * qsizetype(sizeof(char16_t)));
  char* out = aBuffer.data() + start;
  if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
    std::memcpy(out, s.utf16(), size_t(units) * sizeof(char16_t));
  else
    qToLittleEndian<quint16>(s.utf16(), units, out);
  qToLittleEndian<quint16>(quint16(kEntryEnd), out + units * qsizetype(sizeof(char16_t)));
}

} // namespace

TGameLog::TGameLog(MainLoop* aLoop, const QString& aBaseName, bool* aOpenFlag)
    : fLoop(aLoop), fBaseName(aBaseName), fOpenFlag(aOpenFlag)
{}

TGameLog::~TGameLog()
{
  Close();
}

void TGameLog::SetEnabled(bool aValue) noexcept
{
  // Only the step from off to on allows a new failure report. Log passes true before each entry,
  // so during a running game, where Write leaves the log on, a repeated failure stays silent.
  if (aValue && !fEnabled)
    fReported = false;
  fEnabled = aValue;
}

// An entry is buffered when the game has started in either sense and a file is open or can be
// opened; only an online server opens one. Whatever happens to the entry, Started then decides
// whether the log stays on, so an entry written with RealStart alone is the last until
// SetEnabled(true).
void TGameLog::Write(const QString& s, const TGameLogMoment& aMoment)
{
  // 1.
  if (!fEnabled)
    return;
  // 2.
  if ((aMoment.Started || aMoment.RealStart) && (fFile || aMoment.ServesOnline) && (fFile || open()) && !s.isEmpty()) {
    appendEntry(fBuffer, s);
    if (fBuffer.size() >= kFlushBytes)
      Flush();
    else
      schedule();
  }
  // 3.
  fEnabled = aMoment.Started;
}

void TGameLog::Flush() noexcept
{
  if (fBuffer.isEmpty())
    return;
  // Without a file the buffered entries are dropped, so they cannot turn up in a file opened
  // later.
  if (!fFile) {
    fBuffer.resize(0);
    return;
  }
  const std::function<bool()>& hook = writeHook();
  const bool refused = hook && !hook();
  const int error = refused ? EIO : (writeFully(fFile.get(), fBuffer) ? 0 : errno);
  // The capacity stays for the next step.
  fBuffer.resize(0);
  if (error == 0)
    return;
  // The unwritten entries are lost and the file is closed, but logging stays on: the next entry
  // that may open a file tries again and appends.
  setFile(-1);
  report(u"Game log "_s + FilePath() + u": cannot write: "_s + systemError(error));
}

void TGameLog::Close() noexcept
{
  // Flush needs the descriptor, so it comes before the close. The posted call captures this and
  // must be taken off the loop before the object goes.
  Flush();
  setFile(-1);
  if (fLoop && fScheduled)
    fLoop->removePosted(this);
  fScheduled = false;
}

QString TGameLog::FilePath() const
{
  const QString name = screenFileName(fBaseName);
  if (name.isEmpty() || Dirs.Log.isEmpty())
    return QString();
  return Dirs.Log + u'/' + name + kExtension;
}

void TGameLog::setWriteHook(std::function<bool()> aHook)
{
  writeHook() = std::move(aHook);
}

bool TGameLog::open()
{
  const QString path = FilePath();
  if (path.isEmpty()) {
    report(u"Game log of "_s + fBaseName + u": no file may take that name"_s);
    return false;
  }
  if (!makePrivateDirs(Dirs.Log)) {
    report(u"Game log "_s + path + u": cannot create the folder"_s);
    return false;
  }
  // The first successful open empties an older file of that name; later opens by the same object
  // append, which keeps what it wrote before a failure or Close.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fCreated ? O_APPEND : O_TRUNC);
  const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
  if (fd < 0) {
    report(u"Game log "_s + path + u": cannot open: "_s + systemError(errno));
    return false;
  }
  setFile(fd);
  fCreated = true;
  if (fBuffer.capacity() < kFlushBytes)
    fBuffer.reserve(kFlushBytes + kFlushBytes / 2);
  return true;
}

void TGameLog::report(const QString& aText) noexcept
{
  if (fReported)
    return;
  fReported = true;
  writeLog(aText);
}

void TGameLog::setFile(int aFd) noexcept
{
  fFile.reset(aFd);
  if (fOpenFlag)
    *fOpenFlag = bool(fFile);
}

void TGameLog::schedule()
{
  // At most one flush is pending, so entries written before the loop runs it share one write.
  // Without a loop they wait for kFlushBytes or Close.
  if (!fLoop || fScheduled)
    return;
  fScheduled = true;
  fLoop->post(this, [this] {
    fScheduled = false;
    Flush();
  });
}

// --- The game room control's log ---

void TGameLogDeleter::operator()(TGameLog* aLog) const noexcept
{
  delete aLog;
}

void TGameRoomCtrl::Log(const QString& s)
{
  // 1. The log object is made with the first entry of a game.
  if (!fLogEnabled)
    return;
  TGameRoomConfig* room = GameRoom();
  if (!room)
    return;
  if (!fLogFile)
    fLogFile.reset(new TGameLog(&Host()->Loop(), Name() + QString::number(serverID()), &fLogOpen));
  // 2.-3.
  fLogFile->SetEnabled(true);
  fLogFile->Write(s, {room->isStart(), room->IsRealStart(), isServer() && CRM() != TControlRequestMode::crmOffline});
  // Carries the switch-off back: after an entry with isStart() false, further calls return at the
  // top until fLogEnabled is set again.
  fLogEnabled = fLogFile->Enabled();
}

void TGameRoomCtrl::closeLog() noexcept
{
  // The object is kept, and with it the knowledge that its file exists, so a later entry appends.
  if (fLogFile)
    fLogFile->Close();
  fLogOpen = false;
}
