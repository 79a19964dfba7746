// TCustomRoomInterf: the room window's status bar and the room's announcements. An announcement
// shows a text in the status bar and speaks it; a timed one covers the status text, which comes
// back when its time is up. F2 speaks the status text again, Alt+F2 and a click on the bar walk
// back through the announcement history. The window's status bar, the covered text and the
// speech are those of every dialog window (StatusAnnouncer.h). See RoomInterf.h.
#include "rooms/RoomInterf.h"

#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "scripter/EventAdapters.h"

using namespace Qt::StringLiterals;

namespace {

// What the status bar says when the walk back through the history has reached its oldest text.
constexpr QStringView kNoMoreSavedKey = u"no_more_saved_status_bars";
// A saved status text that begins with it comes back without it.
constexpr QChar kSavedMark = u'`';

} // namespace

QString TCustomRoomInterf::GetstatusBar()
{
  return fStatus.StatusText();
}

void TCustomRoomInterf::setStatusBar(const QString& aText)
{
  fStatus.SetStatusText(aText);
}

void TCustomRoomInterf::Announcement(const QString& aText, int aLifetime, bool aInterupt)
{
  const TStatusAnnouncer::TLifetime lifetime = TStatusAnnouncer::SplitLifetime(aLifetime);
  // 1.
  if (lifetime.Shown != 0) {
    fStatus.SaveStatus();
    StartAnnouncementTimer(lifetime.Total());
  }
  // 2.
  QString text;
  if (!aText.isEmpty())
    text = LangGet(aText);
  else if (std::optional<QString> saved = fStatus.TakeSaved())
    text = std::move(*saved);
  else
    text = GetstatusBar();
  // 3.
  if (lifetime.Shown == 0) {
    fStatus.ForgetSaved();
    StopAnnouncementTimer();
  }
  // 4.
  if (text.isEmpty())
    return;
  // 5.
  fStatus.Speak(text, aInterupt, lifetime.Delay);
  // 6.
  setStatusBar(text);
}

void TCustomRoomInterf::AnnouncementExpired()
{
  if (std::optional<QString> saved = fStatus.TakeSaved()) {
    if (saved->startsWith(kSavedMark))
      saved->remove(0, 1);
    setStatusBar(*saved);
    fHistoryIndex = -1;
  }
  TGuiInterf::AnnouncementExpired();
}

void TCustomRoomInterf::announceStatusBar()
{
  fHistoryIndex = -1;
  Announcement(QString(), 0, true);
}

void TCustomRoomInterf::announcePrevStatusBar()
{
  // 1.
  if (fHistory.isEmpty()) {
    if (statusBarOnClick.Assigned())
      statusBarOnClick({TVariant(qint32(0))});
    return;
  }
  const QString current = GetstatusBar();
  // 2.
  if (current == LangGet(kNoMoreSavedKey.toString())) {
    fHistoryIndex = -1;
    Announcement(fHistory.last(), kHistoryAnnounceMs, false);
    return;
  }
  // 3. Only texts older than the position count (all of them while there is none).
  const qsizetype newest = fHistoryIndex < 0 ? fHistory.size() - 1 : qsizetype(fHistoryIndex) - 1;
  for (qsizetype i = newest; i >= 0; --i) {
    if (fHistory.at(i) != current)
      continue;
    fHistoryIndex = int(i);
    Announcement(i > 0 ? fHistory.at(i - 1) : kNoMoreSavedKey.toString(), kHistoryAnnounceMs, false);
    return;
  }
  // 4.
  fHistoryIndex = -1;
  Announcement(fHistory.first(), kHistoryAnnounceMs, false);
}

void TCustomRoomInterf::StatusBarMouseUp(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y)
{
  if (fStatusBarLeftDown && !fHistory.isEmpty()) {
    announcePrevStatusBar();
    return;
  }
  TGuiInterf::StatusBarMouseUp(Sender, Button, Shift, X, Y);
}

void TCustomRoomInterf::CreateAnnounceMenu()
{
  TGuiInterf::CreateAnnounceMenu();
  if (!announceMenu)
    return;
  // The room's items once: Done makes the announce menu again over the one buildMenus made.
  for (int i = 0; i < announceMenu->Count(); ++i)
    if (announceMenu->Item(i)->Name() == kAnnounceStatusItem)
      return;
  fStatus.AddAnnounceItem(kAnnounceStatusItem.toString(), kAnnounceStatusShortCut.toString(), [](TGuiInterf& screen) {
    static_cast<TCustomRoomInterf&>(screen).announceStatusBar();
  });
  SetHistoryItem(
      fStatus.AddAnnounceItem(kAnnouncePrevItem.toString(), kAnnouncePrevShortCut.toString(), [](TGuiInterf& screen) {
        static_cast<TCustomRoomInterf&>(screen).announcePrevStatusBar();
      }));
}
