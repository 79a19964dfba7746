// The standard library's routines about the system and the shell: string list encoding,
// running a function value, the temporary folder, the clipboard, development folders,
// accessibility, starting addresses and files, version facts, the beep, enumeration texts,
// the main screen, the sign-in's key, the machine and the service's view of the address, and
// the two message boxes.
//
// Routines that touch windows, screens, sounds, settings or the clipboard run on the main
// thread (callOnMainThread) when a script's asynchronous routine calls them. The message boxes
// let go of the calling engine's lock while they wait, so that the script's asynchronous
// routines go on; openFile hands a document to the desktop and waits for nothing. These and
// getAuthorizationCode take the argument stack under the display texts a declared routine
// would have (the boxes and getAuthorizationCode need the calling engine, which a declared
// routine is not told).
#include "appcore/CoreGlobals.h"
#include "appcore/EnumTexts.h"
#include "appcore/MainThreadCall.h"
#include "appcore/OpenScreens.h"
#include "appcore/ShellHelpers.h"
#include "core/DevelopmentDirs.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/ObjectValue.h"
#include "core/PeFile.h"
#include "core/ShellOpen.h"
#include "core/VariantConvert.h"
#include "net/Request.h"
#include "screens/base/CustomInterf.h"
#include "screens/gui/ScreenFileNames.h"
#include "screens/gui/ScreenOpenFile.h"
#include "screens/library/StandardLibrary_p.h"
#include "scripter/EngineUnlock.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptStrings.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

void runLettingGo(THtScriptParser* engine, const std::function<void()>& fn)
{
  const MainLoop* loop = ScriptMainLoop();
  if (!loop || loop->isMainThread()) {
    const TEngineUnlock unlock(engine);
    fn();
    return;
  }
  callOnMainThread(engine, fn);
}

// --- Argument-stack routines ---

// setEncodingUTF8(v): v must hold a string list. String lists read and write UTF-8 only, so
// the list already has the encoding asked for.
void magicSetEncodingUTF8(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"setencodingutf8");
  if (!dynamic_cast<TStrings*>(VarToObject(args.Value(0))))
    args.Fail(u"Invalid class typecast"_s);
}

// extractResult(aMethod): the function value run without arguments on the calling engine.
void magicExtractResult(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"extractresult");
  auto* func = dynamic_cast<TScriptFunc*>(VarToObject(args.Value(0)));
  if (!func)
    args.Fail(u"Invalid class typecast"_s);
  res = engine->RunFunction(func, {});
}

// deleteTempFile(aFileName): the name reduced to a name directly inside the temporary folder;
// whether that file existed and was deleted.
void magicDeleteTempFile(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"deletetempfile");
  const QString name = tempFileName(varToStr(args.Value(0)));
  const QString path = Dirs.Temp + u'/' + name;
  res = TVariant(!name.isEmpty() && QFileInfo(path).isFile() && QFile::remove(path));
}

void magicCopyToClipboard(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"copytoclipboard");
  const QString text = varToStr(args.Value(0));
  callOnMainThread(engine, [&] { res = TVariant(copyToClipboard(text)); });
}

void magicGetDevelopmentDirectories(
    THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"getdevelopmentdirectories");
  const QString group = varToStr(args.Value(0));
  // The main thread replaces the development folder when the user changes it: read there.
  QStringList folders;
  callOnMainThread(engine, [&] { folders = getDevelopmentDirectories(group); });
  QList<TVariant> names;
  for (const QString& name : folders)
    names.append(TVariant(name));
  res = TVariant::array(varUString, std::move(names));
}

void magicIsAccessibilityEnabled(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant& res)
{
  callOnMainThread(engine, [&] { res = TVariant(isAccessibilityEnabled()); });
}

// openFile(name[, params]): the screens' openFile, which opens documents through the desktop
// and starts no program.
void magicOpenFile(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"openFile");
  const QString name = varToStr(args.Value(0));
  const QString arguments = args.Count() > 1 ? varToStr(args.Value(1)) : QString();
  res = TVariant(screenOpenFile(name, arguments));
}

// getAuthorizationCode(): the key number of the saved sign-in, for the main screen's own
// script only: the number derives the account's password, so every other script gets 0.
void magicGetAuthorizationCode(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant& res)
{
  TObject* self = engine->GetObj(u"self"_s);
  qint64 code = 0;
  callOnMainThread(engine, [&] {
    const auto* screen = dynamic_cast<TCustomInterf*>(self);
    auto* thread = dynamic_cast<TRequest*>(GlobalRequest);
    if (screen && screen->isMWNDTS() && thread)
      code = thread->ReadLoginToken();
  });
  res = TVariant(code);
}

void magicShowMessageErr(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"ShowMessageErr");
  const QString text = varToStr(args.Value(0));
  runLettingGo(engine, [&] { ShowMessageErr(text); });
}

void magicShowMessage(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"ShowMessage");
  const QString text = varToStr(args.Value(0));
  runLettingGo(engine, [&] { ShowMessage(text); });
}

// --- Declared routines ---

bool libraryOpenUrl(const QString& s)
{
  return openUrl(s);
}

QString libraryGetVersion(const QString& fileName)
{
  return getVersion(fileName);
}

quint8 libraryGetBitDepth(const QString& fileName)
{
  return getBitDepth(fileName);
}

void libraryBeep()
{
  callOnMainThread(runningEngine(), [] { systemBeep(); });
}

QString libraryRoomModeToStr(qint32 mode)
{
  return RoomModeToStr(mode);
}

QString libraryUserRoleToStr(qint32 role)
{
  return userRoleToStr(role);
}

TObject* libraryMainScreen()
{
  TObject* screen = nullptr;
  callOnMainThread(runningEngine(), [&] { screen = findInterface(TCustomInterf::kMainScreenId.toString(), true); });
  return screen;
}

qint64 libraryGetMachineId()
{
  return qint64(machineId);
}

QString libraryGetIPAddress()
{
  QString address;
  callOnMainThread(runningEngine(), [&] { address = MainScreenValues.clientAddress; });
  return address;
}
