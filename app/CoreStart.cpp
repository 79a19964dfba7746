// The core start-up and shut-down: see CoreStart.h.
//
// Deviations kept on purpose:
// - There is no COM to initialise on this system; those steps are left out.
// - The new version number is saved as soon as the version check has stored it, so a user who
//   only plays offline (and so never saves the settings otherwise) keeps the cache after the
//   first start of a version.
// - The leftover file of init.deletefile is deleted only when it lies inside the temporary
//   folder (the settings file is outside input); it is tried kDeleteFileAttempts times, and
//   the setting is emptied after success, after the last failed attempt and when the path lies
//   outside the temporary folder. A missing file inside keeps the setting, as before.
// - A settings or language file that cannot be read no longer ends the start: it is kept
//   aside as "<name>.damaged" with a log line and the start goes on with the defaults; the
//   temporary copies an interrupted save left in the settings folder are removed first.
#include "app/CoreStart.h"

#include "app/CoreSubsystems.h"
#include "app/MainForm.h"
#include "appcore/AppCoreScripts.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreObjects.h"
#include "appcore/CoreScreen.h"
#include "appcore/OpenScreenList.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/GeneralSettings.h"
#include "config/SettingsFile.h"
#include "core/Dirs.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/Log.h"
#include "core/MainInterf.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "games/CustomGameEngineThread.h"
#include "lang/CustomLang.h"
#include "lang/SystemLanguage.h"
#include "scripter/PathGate.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/lib/ScriptStringList.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// The objects the core owns between startCore and stopCore; the globals point into them.
struct TCoreObjects {
  std::unique_ptr<TObject> platform;
  std::unique_ptr<TObject> painter;
  std::unique_ptr<TCoreSoundStore> audio;
  std::unique_ptr<TCustomLang> lang;
  std::unique_ptr<TConfigManager> conf;
  std::unique_ptr<TCoreRecorder> recorder;
  std::unique_ptr<TCoreLocalUser> me;
  std::unique_ptr<TCoreSpeech> speech;
  std::unique_ptr<TStrings> interfaces;
  std::unique_ptr<TGameThreadReaper> gameThreads;
};
TCoreObjects gCore;

TConfigParam& setting(const char* section, const char* name)
{
  TConfigParam* param = Conf->get(QString::fromLatin1(section))->find(QString::fromLatin1(name));
  Q_ASSERT(param); // declared by registerGeneralSettings
  return *param;
}

// Saving may fail (a read-only data folder); the program still runs with what it has.
void saveSettings()
{
  try {
    TSettingsFile::Save(*Conf);
  } catch (const std::exception& e) {
    writeLog(QStringLiteral("Cannot save the general settings: ") + QString::fromUtf8(e.what()));
  }
}

// Step 11: the whole cache goes on the first start of every version (including the very
// first start, init.version being 0 then).
void checkVersion()
{
  const quint32 number = quint32(versionToNumber(AppVersion));
  TConfigParam& version = setting("init", "version");
  if (quint32(varToUInt64(version.GetValue())) == number)
    return;
  deleteDirectory(Dirs.Cache);
  version.SetValue(TVariant(number));
  saveSettings();
}

// The path a leftover file stands for, with links of its folder resolved, so that ".." and a
// linked folder cannot lead outside the temporary folder unseen.
QString resolvedPath(const QString& path)
{
  const QFileInfo info(QDir::cleanPath(QDir(Dirs.Temp).absoluteFilePath(path)));
  const QString folder = info.dir().canonicalPath();
  return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

bool insideTemp(const QString& path)
{
  const QString temp = QDir(Dirs.Temp).canonicalPath();
  return !temp.isEmpty() && path.startsWith(temp + u'/');
}

// Step 12: the installer of an update, stored before it ran.
void deleteLeftoverFile()
{
  TConfigParam& param = setting("init", "deletefile");
  const QString stored = varToString(param.GetValue());
  if (stored.isEmpty())
    return;
  const QString path = resolvedPath(stored);
  if (!insideTemp(path)) {
    writeLog(QStringLiteral("Not deleting a leftover file outside the temporary folder: ") + stored);
  } else {
    if (!fileExists(path))
      return;
    for (int attempt = 1; !deleteFile(path) && fileExists(path) && attempt < kDeleteFileAttempts; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(kDeleteFileRetryMs));
    if (fileExists(path))
      writeLog(QStringLiteral("Cannot delete the leftover file: ") + path);
  }
  param.SetValue(TVariant(QString()));
  saveSettings();
}

// Runs a start step that reads settings or language files. A file it cannot read (larger
// than its cap, not a regular file, refused by the system) would stop this start and every
// later one: it is kept aside as "<name>.damaged", the log says so, and the step runs again
// without it, so with the defaults. A file that cannot be set aside stops the start.
template <typename TStep> void withDamagedFilesAside(TStep runStep)
{
  QStringList setAside;
  for (;;) {
    try {
      runStep();
      return;
    } catch (const EFileReadError& e) {
      if (e.failure() == TFileReadFailure::Missing || setAside.contains(e.path()) || !setAsideDamaged(e.path()))
        throw;
      setAside << e.path();
      writeLog(QStringLiteral("The file '%1' cannot be read (%2); it is kept as '%3' and the start goes on without it")
                   .arg(e.path(), e.reason(), damagedFileName(e.path())));
    }
  }
}

// A save the program could not finish (killed between writing and renaming) leaves a copy of
// the settings, sign-in included, beside them.
void removeStaleSettingsCopies()
{
  for (const QString& path : removeStaleSaveTemporaries(TSettingsFile::defaultFolder()))
    writeLog(QStringLiteral("Removed '%1', left by a save that did not finish").arg(path));
}

// Steps 3 to 25 of the start.
void runStartSteps(TMainForm& form, ICoreSubsystems& subsystems)
{
  auto step = [&subsystems](TCoreStep s) { subsystems.reached(s); };

  step(TCoreStep::AudioInit);
  subsystems.AudioInit(-1, -1, -1);

  step(TCoreStep::Platform);
  gCore.platform = subsystems.createPlatform();
  GlobalPlatform = gCore.platform.get();
  PublishGlobalObject(QStringLiteral("platform"), GlobalPlatform);

  step(TCoreStep::Painter);
  gCore.painter = subsystems.createPainter();
  GlobalPainter = gCore.painter.get();

  step(TCoreStep::AudioManager);
  gCore.audio = subsystems.createAudioManager();
  GlobalAudio = gCore.audio.get();
  GlobalSounds = dynamic_cast<ISoundStore*>(GlobalAudio); // the friend sounds play through it
  PublishGlobalObject(QStringLiteral("gAudio"), GlobalAudio);

  step(TCoreStep::Lang);
  gCore.lang =
      std::make_unique<TCustomLang>(TLangSetup{Dirs.Lng, TSettingsFile::defaultFolder(), systemLanguageCode()});
  GlobalLang = gCore.lang.get();

  step(TCoreStep::Conf);
  gCore.conf = std::make_unique<TConfigManager>(kGeneralSettingsName.toString());
  Conf = gCore.conf.get();
  PublishGlobalObject(QStringLiteral("conf"), Conf);
  GlobalLang->setSettings(Conf);

  // The device lists fill when first read: the start does not open the devices here for them
  // (AudioInit leaves that to the library's first use).
  step(TCoreStep::RegisterSettings);
  registerGeneralSettings(form.settingsHandlers(),
                          *Conf,
                          TLanguageChoice{GlobalLang->Items(), systemLanguageCode()},
                          subsystems.audioDevices());

  // The path gate's roots are the program's folders from here on; the user's development
  // folder, read now or changed later, replaces Dirs.Dev and the root together.
  step(TCoreStep::LoadSettings);
  setScriptPathRoots(scriptPathRootsOf(Dirs));
  removeStaleSettingsCopies();
  withDamagedFilesAside([] { TSettingsFile::Load(*Conf, false); });

  step(TCoreStep::VersionCheck);
  checkVersion();

  step(TCoreStep::DeleteFile);
  deleteLeftoverFile();

  step(TCoreStep::Recorder);
  gCore.recorder = subsystems.createRecorder();
  GlobalRecorder = gCore.recorder.get();

  step(TCoreStep::LastAuth);
  LastAuth = varToString(setting("init", "lastauth").GetValue());

  step(TCoreStep::LangInit);
  withDamagedFilesAside([] { GlobalLang->init(varToInteger(setting("init", "language").GetValue())); });
  CurrentLangID = GlobalLang->ID();

  // Only now, so that loading the chosen language above does not fire it.
  step(TCoreStep::LanguageHandler);
  setting("init", "language").OnChanged = form.languageHandler();

  step(TCoreStep::OutputVolume);
  if (GlobalAudio)
    GlobalAudio->SetVolume(varToDouble(setting("init", "audiodevice_out_volume").GetValue()));

  step(TCoreStep::LocalUser);
  gCore.me = subsystems.createLocalUser();
  Me = gCore.me.get();
  if (Me) {
    Me->SetLang(GlobalLang->ID());
    Me->SetVersion(quint32(versionToNumber(AppVersion)));
    PublishGlobalObject(QStringLiteral("Me"), Me);
  }

  step(TCoreStep::Speech);
  gCore.speech = subsystems.createSpeech();
  GlobalSpeech = gCore.speech.get();
  if (GlobalSpeech)
    GlobalSpeech->Init();

  step(TCoreStep::NetworkThread);
  GlobalRequest = subsystems.createNetworkThread(LastAuth);

  step(TCoreStep::InterfaceList);
  gCore.interfaces = std::make_unique<TStringList>();
  InterfaceList = gCore.interfaces.get();
  // Before the first screen: a game engine of any screen may hand its worker to the reaper.
  if (MainLoop* loop = ScriptMainLoop()) {
    gCore.gameThreads = std::make_unique<TGameThreadReaper>(*loop);
    GameThreadReaper = gCore.gameThreads.get();
  }

  step(TCoreStep::MainScreen);
  MainInterf = subsystems.createMainScreen(form);

  step(TCoreStep::PushHandler);
  if (MainInterf && GlobalRequest)
    subsystems.connectPushes(*MainInterf, *GlobalRequest);

  step(TCoreStep::WebBrowser);
  subsystems.InitWebBrowser();

  step(TCoreStep::Started);
  CoreStarted = true;
}

} // namespace

void startCore(TMainForm& form, ICoreSubsystems& subsystems)
{
  if (CoreStarted)
    return;
  Closing = false;
  Quitting = false;
  try {
    runStartSteps(form, subsystems);
  } catch (...) {
    // A failed step still propagates, but what the steps before it made is taken down as
    // stopCore does, so that no global is left pointing into a half-made core.
    CoreStarted = true;
    stopCore(subsystems);
    throw;
  }
}

void closeInterfaces()
{
  if (Closing)
    return;
  Closing = true;
  if (GlobalRequest && !GlobalRequest->Terminated())
    GlobalRequest->Stop();
  GlobalRequest = nullptr;
  if (!InterfaceList)
    return;
  for (qint32 i = InterfaceList->Count() - 1; i >= 0; --i) {
    if (i >= InterfaceList->Count())
      continue; // a freed screen took others with it
    ICoreScreen* screen = coreScreenAt(i);
    InterfaceList->Delete(i);
    openScreensChanged();
    if (!screen || screen->Destroyed())
      continue;
    try {
      screen->Free();
    } catch (const std::exception& e) {
      writeLog(QStringLiteral("Error while closing a screen: ") + QString::fromUtf8(e.what()));
    } catch (...) {
      writeLog(QStringLiteral("Error while closing a screen"));
    }
  }
}

void stopCore(ICoreSubsystems& subsystems)
{
  if (!CoreStarted)
    return;
  subsystems.reached(TCoreStep::Stopping);
  CoreStarted = false;

  subsystems.reached(TCoreStep::CloseInterfaces);
  closeInterfaces();

  // Each global is cleared before its object goes, so nothing freed later reaches a dead one.
  subsystems.reached(TCoreStep::FreeObjects);
  auto release = [](auto*& global, auto& owned) {
    global = nullptr;
    owned.reset();
  };
  // The screens are gone: the game engine threads they let go of, or that outlived them, are
  // stopped and joined first, while everything a worker may still post to exists.
  release(GameThreadReaper, gCore.gameThreads);
  release(Me, gCore.me);
  release(GlobalRecorder, gCore.recorder);
  GlobalSounds = nullptr;
  release(GlobalAudio, gCore.audio);
  release(GlobalPainter, gCore.painter);
  release(GlobalLang, gCore.lang);
  release(GlobalSpeech, gCore.speech);
  release(Conf, gCore.conf);
  release(GlobalPlatform, gCore.platform);
  release(InterfaceList, gCore.interfaces);

  subsystems.reached(TCoreStep::DoneWebBrowser);
  subsystems.DoneWebBrowser();
  subsystems.reached(TCoreStep::AudioDone);
  subsystems.AudioDone();
}
