// TMainInterf: the main window's status bar and its announcements, the subtitle, the layout
// pass, the audio restart, Me's changes and the saved sign-in key files.
#include "appcore/CoreGlobals.h"
#include "appcore/EnumTexts.h"
#include "appcore/OpenScreenList.h"
#include "appcore/ShellHelpers.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "media/AudioManager.h"
#include "media/SoundLibrary.h"
#include "media/Speech.h"
#include "net/LoginToken.h"
#include "net/User.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/MainInterf.h"
#include "screens/main/MainInterf_p.h"
#include "screens/main/RoomScreen.h"
#include "scripter/ScriptStrings.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

using main_screen::initNumber;
using main_screen::offlineSetting;

namespace {

// The status panel announcements go to.
constexpr int kAnnouncementPanel = 1;
// The sound store's sounds of an invisible and a visible Me.
constexpr QStringView kInvisibleSound = u"cap_on.ogg";
constexpr QStringView kVisibleSound = u"cap_off.ogg";

// Every open screen's sound store, the main screen's among them.
template <typename F> void forEachScreenAudio(F aDo)
{
  if (!InterfaceList)
    return;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (auto* screen = dynamic_cast<TGuiInterf*>(InterfaceList->GetObject(i)))
      aDo(screen->Audio());
}

// The key file of a login in the per-user folder.
QString keyFile(const QString& aUserName)
{
  return Dirs.Auth + u'/' + loginTokenFileName(LeaveOnlyNumbers(aUserName), machineId);
}

} // namespace

// --- Status bar and announcements ---

QString TMainInterf::StatusBarText(int aIndex) const
{
  if (aIndex < 0 || aIndex >= fWindow.StatusPanelCount())
    return QString();
  return fWindow.StatusText(aIndex);
}

void TMainInterf::SetStatusBarText(int aIndex, const QString& aText)
{
  if (aIndex >= 0 && aIndex < fWindow.StatusPanelCount())
    fWindow.SetStatusText(aIndex, aText);
}

void TMainInterf::Announcement(const QString& aText, int aLifetime, bool aInterupt)
{
  assertScreenThread();
  if (aText.isEmpty())
    return;
  // The low half is the display time, the high half the speech delay (both ms).
  const quint32 lifetime = quint32(aLifetime);
  const quint32 display = lifetime & 0xFFFFu;
  const quint32 delay = lifetime >> 16;
  if (display != 0) {
    if (!fStatusSaved) {
      fSavedStatus = StatusBarText(kAnnouncementPanel);
      fStatusSaved = true;
    }
    StartAnnouncementTimer(display + delay);
  } else {
    StopAnnouncementTimer();
  }
  const QString text = LangGet(aText);
  if (!fDeactivated)
    if (auto* speech = dynamic_cast<TSpeech*>(GlobalSpeech)) {
      speech->Cancel();
      speech->Text(text, aInterupt, qint32(delay));
    }
  SetStatusBarText(kAnnouncementPanel, text);
}

void TMainInterf::AnnouncementExpired()
{
  if (fStatusSaved) {
    SetStatusBarText(kAnnouncementPanel, fSavedStatus);
    fSavedStatus.clear();
    fStatusSaved = false;
  }
  TGuiInterf::AnnouncementExpired();
}

QString TMainInterf::GetSubtitle() const
{
  const QString own = TGuiInterf::GetSubtitle().trimmed();
  if (!own.isEmpty() || !fNetwork.Exists() || offlineSetting())
    return own;
  auto* me = dynamic_cast<TUser*>(Me);
  if (me && me->Invisible())
    return LangGet(u"userstatus_invisible"_s);
  if (IWM() == TInterfaceWorkingMode::iwmOffline)
    return LangGet(u"userstatus_offline"_s);
  // A completed sign-in reads as its presence even before the service's record gave Me a role.
  const bool signedIn = SignedIn && fNetwork.IsSignedIn() && fNetwork.ReadyState() == TXMPPReadyState::rsOnline;
  if ((me && me->Role() != 0) || signedIn) {
    TXMPPPresence sent = TXMPPPresence::psOffline;
    if (fNetwork.PresenceSent(sent))
      return userStatusToStr(qint32(sent));
    return LangGet(u"userstatus_online"_s);
  }
  switch (fNetwork.ReadyState()) {
  case TXMPPReadyState::rsConnecting: return LangGet(u"connect"_s);
  case TXMPPReadyState::rsAuthorization:
  case TXMPPReadyState::rsOnline: return LangGet(u"authorize"_s);
  default: return LangGet(u"userstatus_offline"_s);
  }
}

void TMainInterf::Realign()
{
  TGuiInterf::Realign();
  const int panels = fWindow.StatusPanelCount();
  if (panels <= 0)
    return;
  const int width = fWindow.ClientWidth() / panels;
  for (int i = 0; i < panels; ++i)
    fWindow.SetStatusPanelWidth(i, width);
  fWindow.RepaintStatusBar();
}

// --- Audio and Me ---

void TMainInterf::ReinitAudio()
{
  assertScreenThread();
  if (!CoreStarted)
    return;
  if (auto* global = dynamic_cast<TAudioManager*>(GlobalAudio))
    global->Clear();
  forEachScreenAudio([](TAudioManager& audio) { audio.Clear(); });
  // The settings hold list indexes whose 0 is the default device; the library counts from -1.
  AudioDone();
  AudioInit(int(initNumber(u"audiodevice_out"_s)) - 1,
            int(initNumber(u"audiodevice_in"_s)) - 1,
            int(initNumber(u"audiochannel_in"_s)) - 1);
  if (TConfigParam* volume = main_screen::initSetting(u"audiodevice_out_volume"_s)) {
    const double value = varToDouble(volume->GetValue());
    if (GlobalAudio)
      GlobalAudio->SetVolume(value);
    forEachScreenAudio([value](TAudioManager& audio) { audio.SetVolume(value); });
  }
}

void TMainInterf::InvisibleChanged(TObject*)
{
  if (!CoreStarted)
    return;
  auto* me = dynamic_cast<TUser*>(Me);
  playSound((me && me->Invisible() ? kInvisibleSound : kVisibleSound).toString());
  if (fNetwork.Exists())
    fNetwork.UpdatePresence();
}

void TMainInterf::UpdateMe(const QString& aData)
{
  assertScreenThread();
  auto* me = dynamic_cast<TUser*>(Me);
  if (!me)
    return;
  const quint32 id = me->ID();
  const quint16 rank = me->Rank();
  const quint32 growth = me->growthRate();
  me->Unserialize(aData);
  if (id != 0 && id != me->ID()) {
    CloseAllRooms();
    return;
  }
  if (rank != me->Rank() || growth != me->growthRate())
    me->onRankChanged(me);
  // Me as every room knows it: the room's own user, or the user of its control.
  if (!InterfaceList)
    return;
  for (qint32 i = 1; i < InterfaceList->Count(); ++i) {
    auto* screen = dynamic_cast<TCustomInterf*>(InterfaceList->GetObject(i));
    auto* room = dynamic_cast<IRoomScreen*>(screen);
    if (!room || screen->Destroyed())
      continue;
    TUser* own = room->RoomUser();
    if (own && own->ID() == me->ID())
      own->Unserialize(aData);
    else if (TUser* user = room->findUserByID(me->ID()))
      user->Unserialize(aData);
  }
}

// --- Saved sign-in keys ---

void TMainInterf::SaveAuthKey(const QString& aValue)
{
  if (fNetwork.Exists())
    fNetwork.SaveLoginToken(aValue);
}

bool TMainInterf::authKeyExists(const QString& aUserName) const
{
  return QFile::exists(keyFile(aUserName));
}

bool TMainInterf::RemoveAuthKey(const QString& aUserName)
{
  assertScreenThread();
  const bool removed = QFile::remove(keyFile(aUserName));
  QDir(Dirs.Cache + u'/' + getCacheFolderName(LeaveOnlyNumbers(aUserName))).removeRecursively();
  return removed;
}
