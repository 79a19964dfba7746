// TDialogInterf: construction with the package request, the window's preparation with the
// data-cache marker, the status bar and its announcements, the announce menu's item, and the
// class as scripts see it. See DialogInterf.h.
#include "screens/dialogs/DialogInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/MainThreadCall.h"
#include "core/Log.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItemList.h"
#include "net/Request.h"
#include "screens/dialogs/DialogDev.h"
#include "screens/dialogs/DialogForm.h"
#include "screens/package_text/PackageText.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEngine.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The announce menu's item that speaks the status text, and its shortcut.
constexpr QStringView kStatusBarItem = u"announce_statusbar";
constexpr QStringView kStatusBarShortCut = u"f2";
// The package's data-cache switch: main.ini's [interface] cachedata.
constexpr QStringView kInterfaceSection = u"interface";
constexpr QStringView kCacheDataKey = u"cachedata";
} // namespace

TDialogInterf::TDialogInterf(const QString& aName,
                             TMirvoForm* aForm,
                             TNativeControl& aContainer,
                             const TVariantDynArray& aParams,
                             int aCount,
                             TGuiInterf* aPredecessor)
    : TGuiInterf(aForm, aContainer, kIdPrefix + aName), fStatus(*this)
{
  // 2. The identifier keeps the "@"; the loader and the package path do not.
  QString name = aName;
  TDialogDev* dev = nullptr;
  if (name.startsWith(u'@')) {
    name.remove(0, 1);
    auto loader = std::make_unique<TDialogDev>(this, name);
    dev = loader.get();
    fDev = std::move(loader);
  }
  // 3. The request sends the same texts of the kept parameters (QueuePackageRequest).
  QStringList texts;
  PrepareParams(texts, fIDSuffix, true, aParams, aCount);
  // 4.
  SetPredecessor(aPredecessor);
  // 5. A development dialog compiles at once: the step PrepareWindow queues stays due.
  QString hash = kNoCacheHash.toString();
  if (dev) {
    dev->Load();
    PrepareWindow();
  } else if (const QString package = cacheFile(Id(), u".cin"); !package.isEmpty() && QFile::exists(package)) {
    const bool dataKnown = QFile::exists(NoDataCacheMarker()) || QFile::exists(cacheFile(GetuniqueID(), u".cda"));
    if (!GetdataCacheEnabled() || dataKnown)
      hash = loadCache(kMainScriptName.toString());
  }
  // 6. A development dialog asks too, but its texts stay the developer's.
  const QString path = kKind + u'/' + name;
  if (dev)
    QueuePackageRequest(path, Params(), hash, [this](QString& reply) { developmentPackageReply(reply); });
  else
    QueuePackageRequest(path, Params(), hash, [this](QString& reply) { ParsePackageReply(reply); });
  // 7.
  SetIWM(TInterfaceWorkingMode::iwmOnline);
  fStatus.BindStatusBarMouse();
}

TDialogInterf::~TDialogInterf()
{
  // The field is cleared before the loader goes.
  std::unique_ptr<TCustomDev> dev = std::move(fDev);
  dev.reset();
  // The window may outlive the dialog (a successor takes it over): its events forget it.
  if (!fReplaced)
    fStatus.UnbindStatusBarMouse();
}

QString TDialogInterf::DialogId(const QString& aName, const TVariantDynArray& aParams, int aCount)
{
  return kIdPrefix + aName.trimmed().toLower() + ParamsSuffix(aParams, aCount);
}

QString TDialogInterf::NoDataCacheMarker() const
{
  return cacheFile(GetuniqueID(), kNoDataCacheExt);
}

// --- The window and the package ---

void TDialogInterf::PrepareWindow()
{
  // 1.
  TGuiInterf::PrepareWindow();
  // 2.
  if (!fDev)
    applyDataCacheSetting();
  // 3.
  loadScriptOrClose();
}

void TDialogInterf::applyDataCacheSetting()
{
  // A Boolean key reads as a whole number (not 0: true); missing or no number: the current
  // setting.
  bool isNumber = false;
  const qlonglong number = MainIniValue(kInterfaceSection, kCacheDataKey).toLongLong(&isNumber);
  const bool cacheData = isNumber ? number != 0 : GetdataCacheEnabled();
  const QString marker = NoDataCacheMarker();
  if (marker.isEmpty())
    return;
  if (cacheData && QFile::exists(marker) && !QFile::remove(marker))
    writeLog(u"Cannot delete the cache file "_s + marker);
  if (cacheData == GetdataCacheEnabled())
    return;
  if (!cacheData && !QFile::exists(marker)) {
    QFile file(marker);
    if (!QDir().mkpath(QFileInfo(marker).path()) || !file.open(QIODevice::WriteOnly))
      writeLog(u"Cannot create the cache file "_s + marker);
  }
  SetdataCacheEnabled(cacheData);
}

void TDialogInterf::developmentPackageReply(QString& aReply)
{
  // The developer's files stand: the script and content blocks are left out.
  aReply = joinPackageLines(scanPackageReply(aReply).DataLines);
  ParsePackageReply(aReply);
}

void TDialogInterf::RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply)
{
  if (fDev && aStatus == TRequestStatus::rsFail) {
    writeLog(u"Screen "_s + fullID() + u": the package request failed; the development dialog stays"_s);
    return;
  }
  TGuiInterf::RequestCompleted(aStatus, aId, aReply);
}

void TDialogInterf::PrepareParser(TScriptEngine& aParser)
{
  aParser.Publish(u"self"_s, this, u"TDialogInterf"_s);
  TGuiInterf::PrepareParser(aParser);
}

// --- Status bar and announcements ---

QString TDialogInterf::statusBar() const
{
  return fStatus.StatusText();
}

void TDialogInterf::SetStatusText(const QString& aText)
{
  fStatus.SetStatusText(aText);
}

void TDialogInterf::Announcement(const QString& aText, int aLifetime, bool)
{
  const TStatusAnnouncer::TLifetime lifetime = TStatusAnnouncer::SplitLifetime(aLifetime);
  // 1.
  if (lifetime.Shown != 0) {
    fStatus.SaveStatus();
    StartAnnouncementTimer(lifetime.Total());
  }
  // 2.
  const QString text = aText.isEmpty() ? statusBar() : LangGet(aText);
  if (text.isEmpty())
    return;
  // 3.
  fStatus.Speak(text, false, lifetime.Delay);
  // 4.
  SetStatusText(text);
}

void TDialogInterf::AnnouncementExpired()
{
  if (const std::optional<QString> saved = fStatus.TakeSaved())
    SetStatusText(*saved);
  TGuiInterf::AnnouncementExpired();
}

void TDialogInterf::CreateAnnounceMenu()
{
  TGuiInterf::CreateAnnounceMenu();
  fStatus.AddAnnounceItem(kStatusBarItem.toString(), kStatusBarShortCut.toString(), [](TGuiInterf& screen) {
    screen.Announcement(QString(), 0, false);
  });
}

// --- The class as scripts see it ---

namespace {

using D = TDialogInterf;

// A dialog opens only through the main screen's startDialog, which gives it its name, window
// and identity.
D* makeForScript()
{
  throw EHtScriptException(D::kScriptCreateError.toString());
}
void announcementMethod(D* dialog, const QString& aText, qint32 aLifetime, bool aInterupt)
{
  dialog->Announcement(aText, aLifetime, aInterupt);
}
TObject* menuMethod(D* dialog)
{
  return dialog->ScreenMenuItems();
}
TVariant readStatusBar(TObject* object)
{
  return TVariant(static_cast<D*>(object)->statusBar());
}

TClassInfo buildClassInfo()
{
  // clang-format off
  return TClassBuilder<D>(u"TDialogInterf"_s, u"screens"_s, &TGuiInterf::ScriptClassInfo())
      .Factory<onMainThread<&makeForScript>>(u"Create()"_s)
      .Method<onMainThread<&announcementMethod>>(
          u"Announcement(aText: String=''; aLifetime: integer=0; aInterupt: Boolean=false)"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      .Property(u"statusBar"_s, u"string"_s, onMainThread<&readStatusBar>, nullptr)
      .Build();
  // clang-format on
}

} // namespace

const TClassInfo& TDialogInterf::ScriptClassInfo()
{
  static const TFiledClass filed(buildClassInfo());
  return filed.Info;
}
