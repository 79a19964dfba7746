// TCustomDev: the folders, Load, title and description, the menu, the client links, and the
// script description with the constructor every kind shares.
#include "screens/dialogs/CustomDev.h"

#include "appcore/CoreGlobals.h"
#include "appcore/MainThreadCall.h"
#include "appcore/TextManager.h"
#include "core/Codecs.h"
#include "core/Dirs.h"
#include "core/FileRead.h"
#include "lang/CustomLang.h"
#include "media/AudioManager.h"
#include "media/ImageManager.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/dialogs/DialogDev.h"
#include "screens/dialogs/RoomDev.h"
#include "screens/gui/GuiInterf.h"
#include "screens/gui/ScreenFileNames.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptStringList.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kTitleFile = u"title.dev";
constexpr QStringView kDescriptionFile = u"description.dev";

} // namespace

// --- Construction and destruction ---

TCustomDev::TCustomDev(TGuiInterf* aInterf, const QString& aName) : TCustomDev(aInterf, aName, QStringView()) {}

TCustomDev::TCustomDev(TGuiInterf* aInterf, const QString& aName, QStringView aKind) : fName(aName), fInterf(aInterf)
{
  // The name becomes a folder: the callers check it, and a refused one never gets a path.
  if (screenFileName(aName).isEmpty())
    throw Exception(u"Invalid development folder name: "_s + aName);
  // A loader of no kind has its folder directly in the development folder.
  fRootPath = Dirs.Dev + u'/' + (aKind.isEmpty() ? aName : aKind + u'/' + aName);
  fSourcePath = fRootPath + u'/' + kSourceFolder;
  fLanguagePath = fRootPath + u'/' + kLanguageFolder;
  fContentPath = fRootPath + u'/' + kContentFolder;
}

TCustomDev::~TCustomDev()
{
  // 1. The clients, first to last; each screen is freed later through the queue.
  while (!fClients.empty()) {
    TCustomDev* client = fClients.front();
    if (TGuiInterf* screen = client->fInterf) {
      screen->OnCloseQuery.Clear();
      screen->Close(false);
    }
    client->fServer = nullptr;
    fClients.erase(fClients.begin());
  }
  // 2.
  if (fServer)
    fServer->deleteClient(this);
}

// --- Load ---

TTextManager& TCustomDev::Texts() const
{
  return fInterf->Text();
}

void TCustomDev::Load()
{
  assertScreenThread();
  // 1.
  Texts().Clear();
  // 2. Nothing of a development screen goes into the cache or comes from it.
  fInterf->SetdataCacheEnabled(false);
  fInterf->InterfCacheEnabled = false;
  // 3.
  fInterf->fContentDir = fContentPath;
  fInterf->Audio().SetSndDir(fContentPath + u"/snd"_s);
  if (const QString images = fContentPath + u"/img"_s; dirExists(images))
    fInterf->Image().SetImgDir(images);
  // 4.
  const TResourceModeOff resourceOff(Texts());
  loadFolder(fSourcePath, QString());
}

void TCustomDev::loadFolder(const QString& aFolder, const QString& aPrefix) const
{
  for (const QString& file : folderFiles(aFolder))
    loadText(aFolder + u'/' + file, aPrefix + file);
}

void TCustomDev::loadLanguage() const
{
  const QString id = fInterf->Lang() ? fInterf->Lang()->ID() : QString();
  if (!id.isEmpty())
    loadText(fLanguagePath + u'/' + id + u".lng"_s, kLanguageText.toString());
}

bool TCustomDev::loadText(const QString& aPath, const QString& aName) const
{
  const std::optional<QString> text = readDevFile(aPath);
  if (!text)
    return false;
  Texts().GetItems(aName)->SetText(*text);
  return true;
}

std::optional<QString> TCustomDev::readDevFile(const QString& aPath)
{
  try {
    return decodeTextFile(readCappedFile(aPath, kMaxFileSize));
  } catch (const EFileReadError& e) {
    if (e.failure() == TFileReadFailure::Missing)
      return std::nullopt;
    throw;
  }
}

QStringList TCustomDev::folderFiles(const QString& aFolder)
{
  QStringList files = getFiles(aFolder, false);
  std::sort(files.begin(), files.end());
  return files;
}

// --- Title, description, menu ---

QString TCustomDev::GetTitle() const
{
  const std::optional<QString> text = readDevFile(fRootPath + u'/' + kTitleFile);
  return text ? text->trimmed() : fName;
}

QString TCustomDev::GetDescription() const
{
  const std::optional<QString> text = readDevFile(fRootPath + u'/' + kDescriptionFile);
  return text ? text->trimmed() : QString();
}

void TCustomDev::SetMenu(TMenuItemList* aMenu)
{
  assertScreenThread();
  fMenu = aMenu;
  if (fMenu)
    BuildMenu();
}

// --- Client links ---

void TCustomDev::addClient(TCustomDev* aDev)
{
  assertScreenThread();
  fClients.push_back(aDev);
  aDev->fServer = this;
  if (aDev->fInterf)
    aDev->fInterf->ClientDevelopmentStart();
}

void TCustomDev::deleteClient(TCustomDev* aValue)
{
  assertScreenThread();
  const auto found = std::find(fClients.begin(), fClients.end(), aValue);
  if (found != fClients.end())
    fClients.erase(found);
}

// --- The resource mode ---

TResourceModeOff::TResourceModeOff(TTextManager& aStore) : fStore(aStore)
{
  fStore.setResourceMode(false);
}

TResourceModeOff::~TResourceModeOff()
{
  fStore.setResourceMode(true);
}

// --- Scripts ---

namespace {

// The screen of the script that calls, on the calling thread: the "self" of the engine whose
// routine runs here; in a script's main block (which has no routine and runs on the main
// thread) the open screen whose engine's lock this thread holds, since a thread holds one
// engine's lock at a time (EngineCrossing.h).
TGuiInterf* callingScreen()
{
  if (THtScriptParser* engine = runningEngine())
    return dynamic_cast<TGuiInterf*>(engine->GetObj(u"self"_s));
  if (!InterfaceList || (ScriptMainLoop() && !ScriptMainLoop()->isMainThread()))
    return nullptr;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i) {
    auto* screen = dynamic_cast<TGuiInterf*>(InterfaceList->GetObject(i));
    if (screen && screen->Scripter() && screen->Scripter()->Engine().Lock().HeldByMe() > 0)
      return screen;
  }
  return nullptr;
}

TCustomDev* makeForScript(const QString& aName)
{
  return makeScriptDev(u"TCustomDev"_s, [&](TGuiInterf* screen) { return new TCustomDev(screen, aName); });
}

TVariant readTitle(TObject* self)
{
  return TVariant(static_cast<TCustomDev*>(self)->GetTitle());
}
TVariant readDescription(TObject* self)
{
  return TVariant(static_cast<TCustomDev*>(self)->GetDescription());
}
TVariant readContentPath(TObject* self)
{
  return TVariant(static_cast<TCustomDev*>(self)->contentPath());
}

} // namespace

TCustomDev* makeScriptDev(const QString& aClassName, const std::function<TCustomDev*(TGuiInterf*)>& aMake)
{
  const TLiveRef<TGuiInterf> screen(callingScreen());
  TCustomDev* dev = nullptr;
  callOnMainThread(runningEngine(), [&] {
    TGuiInterf* owner = screen.get();
    if (!owner)
      throw Exception(aClassName + u": no screen"_s);
    dev = aMake(owner);
    owner->KeepScriptDev(dev);
  });
  return dev;
}

const TClassInfo& TCustomDev::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<TCustomDev>(u"TCustomDev"_s, u"screens"_s, &TObjectClassInfo())
      .Factory<&makeForScript>(u"Create(aName: string)"_s)
      .Property(u"Title"_s, u"string"_s, onMainThread<&readTitle>, nullptr)
      .Property(u"Description"_s, u"string"_s, onMainThread<&readDescription>, nullptr)
      .Property(u"contentPath"_s, u"string"_s, onMainThread<&readContentPath>, nullptr)
      .Build());
  // clang-format on
  return filed.Info;
}

void RegisterDevScripts(THtScriptParser* global)
{
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER DEV LOADERS. Each kind after its parent.
  global->RegisterClass(TCustomDev::ScriptClassInfo());
  global->RegisterClass(TCustomRoomDev::ScriptClassInfo());
  global->RegisterClass(TUserRoomDev::ScriptClassInfo());
  global->RegisterClass(TChatRoomDev::ScriptClassInfo());
  global->RegisterClass(TGameRoomDev::ScriptClassInfo());
  global->RegisterClass(TDialogDev::ScriptClassInfo());
}
