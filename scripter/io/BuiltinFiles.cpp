// The built-ins of the SysUtils group that reach files and folders. Each path passes the
// path gate; FileOpen hands out handles of the calling engine's own table.
//
// Decisions where the run-time library leaves room on this system:
// - ForceDirectories is declared without a result, so a folder it cannot make raises
//   "Unable to create directory: %s" instead of going unnoticed.
// - DiskFree ignores its drive number: it gives the free bytes of the file system holding
//   the data folder (-1 when that cannot be asked).
#include "core/Dirs.h"
#include "core/VariantConvert.h"
#include "scripter/FileAccess.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/MagicArgs.h"
#include "scripter/PathGate.h"
#include "scripter/io/IoGroups.h"
#include "scripter/io/ScriptFileHandles.h"

#include <QDir>
#include <QFile>

#include <sys/statvfs.h>

using namespace Qt::StringLiterals;

namespace {

bool directoryExists(const QString& path)
{
  return dirExists(admitScriptPath(path));
}

bool deleteFileOf(const QString& fileName)
{
  return deleteFile(admitScriptPath(fileName));
}

void forceDirectories(const QString& dir)
{
  if (!QDir().mkpath(admitScriptPath(dir)))
    throw EInOutError(u"Unable to create directory: %1"_s.arg(dir));
}

qint64 diskFree(quint8)
{
  struct statvfs fs {};
  if (statvfs(QFile::encodeName(scriptPathRoots().Data).constData(), &fs) != 0)
    return -1;
  return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

TScriptFileHandles& handlesOf(THtScriptParser* engine)
{
  if (!engine->FileHandles)
    engine->FileHandles = std::make_shared<TScriptFileHandles>();
  return *engine->FileHandles;
}

void MagicFileOpen(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(2, u"FileOpen"_s);
  const QString path = admitScriptPath(varToStr(args.Value(0)));
  Res = TVariant(handlesOf(Sender).Open(path, varToInteger(args.Value(1))));
}

void MagicFileClose(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"FileClose"_s);
  if (Sender->FileHandles)
    Sender->FileHandles->Close(varToInteger(args.Value(0)));
}

} // namespace

void RegisterSysUtilsFiles(THtScriptGlobal& global)
{
  RegisterFunction<&directoryExists>(global, u"DirectoryExists(Path: string): boolean"_s);
  RegisterFunction<&deleteFileOf>(global, u"DeleteFile(FileName: string): boolean"_s);
  RegisterFunction<&diskFree>(global, u"DiskFree(Drive: Byte): Int64"_s);
  RegisterFunction<&forceDirectories>(global, u"ForceDirectories(Dir: string)"_s);
  // Magic: the handle table is the calling engine's.
  global.RegisterMagicFunc(u"FileOpen"_s, MagicFileOpen, 2, u"FileOpen(FileName: string; Mode: integer): integer"_s)
      ->ResultType = varInteger;
  global.RegisterMagicFunc(u"FileClose"_s, MagicFileClose, 1, u"FileClose(Handle: integer)"_s);
}
