// The key and sound tables of the enumerations, and their lookups.
#include "appcore/EnumTexts.h"

#include "appcore/SharedObjects.h"
#include "core/StrUtils.h"
#include "lang/CustomLang.h"

#include <span>

using namespace Qt::StringLiterals;

namespace {

// Each table lists the values by code from 0; a code outside it takes the fallback.
struct TKeyTable {
  // Only refers to the key array, which must outlive the table; a null entry marks a code without
  // a key of its own.
  std::span<const char16_t* const> Keys;
  const char16_t* Fallback;

  QString operator()(qint32 code) const
  {
    // The range test comes first, so a negative code never becomes a huge index. A null entry
    // falls back like a code out of range: kRole(1) and kRole(9) both give "userrole_user".
    return QString::fromUtf16(code >= 0 && code < qint32(Keys.size()) && Keys[size_t(code)] ? Keys[size_t(code)]
                                                                                            : Fallback);
  }
};

// The position is the presence code, so the order must not change: code 4 reads as playing, 5 as
// on site.
constexpr const char16_t* kPresenceKeys[] = {u"_app_userstatus_offline",
                                             u"_app_userstatus_away",
                                             u"_app_userstatus_online",
                                             u"_app_userstatus_wait",
                                             u"_app_userstatus_play",
                                             u"_app_userstatus_onsite"};
constexpr TKeyTable kPresence{kPresenceKeys, u"_app_userstatus_offline"};

// Codes 0 and 3 are null and read as not authorised. The null at 3 also holds the place that keeps
// remove at 4.
constexpr const char16_t* kSubscribeKeys[] = {
    nullptr, u"_app_subscribe_to", u"_app_subscribe_from", nullptr, u"_app_subscribe_remove"};
constexpr TKeyTable kSubscribe{kSubscribeKeys, u"_app_subscribe_noAuthd"};

// Codes 0 and 1 share the fallback, so a visitor who is not signed in reads as an ordinary user.
constexpr const char16_t* kRoleKeys[] = {nullptr, nullptr, u"userrole_moder", u"userrole_admin", u"userrole_manager"};
constexpr TKeyTable kRole{kRoleKeys, u"userrole_user"};

// Suspended, frozen and closed rooms all read as closed.
constexpr const char16_t* kRoomModeKeys[] = {u"_app_server_status_new",
                                             u"_app_server_status_waiting",
                                             u"_app_server_status_playing",
                                             u"_app_server_status_hidden",
                                             u"_app_server_status_closed",
                                             u"_app_server_status_replacing",
                                             u"_app_server_status_closed",
                                             u"_app_server_status_closed"};
// An unknown mode gives an empty key rather than some room state.
constexpr TKeyTable kRoomMode{kRoomModeKeys, u""};

// Online covers away, chat, playing and on the site; presences from 6 have no sound.
constexpr const char16_t* kPresenceSounds[] = {u"friend_offline.ogg",
                                               u"friend_online.ogg",
                                               u"friend_online.ogg",
                                               u"friend_wait.ogg",
                                               u"friend_online.ogg",
                                               u"friend_online.ogg"};
// The empty fallback is what silences an unknown presence, since play skips an empty name.
constexpr TKeyTable kPresenceSound{kPresenceSounds, u""};

constexpr qint32 kSubscribeFrom = 2; // a friend request
constexpr char16_t kFriendRequestSound[] = u"friend_request.ogg";

QString translate(TCustomLang* lang, const QString& key)
{
  // Without a language object the key itself is returned, so callers still get a text to show.
  return lang ? lang->get(key, 0, false) : key;
}

void play(const QString& fileName)
{
  // Does nothing while there is no sound object, so the callers need no check of their own.
  if (GlobalSounds && !fileName.isEmpty())
    GlobalSounds->playFromStart(fileName);
}

} // namespace

QString presenceToStr(TCustomLang* lang, qint32 presence)
{
  return translate(lang, kPresence(presence));
}

QString subscriptionToStr(TCustomLang* lang, qint32 subscription)
{
  return translate(lang, kSubscribe(subscription));
}

QString userStatusToStr(qint32 presence)
{
  return presenceToStr(GlobalLang, presence);
}

QString rosterStatusToStr(const TContactState& contact)
{
  // The presence shows when either condition fails. With Subscribe 2 and a login off the share
  // list, the text is that of "_app_subscribe_from", whatever Presence holds; a login on the list
  // gets the presence text instead.
  if (contact.Subscribe != kSubscribeBoth && !strInArray(LastAuth, ShareFriendLogins))
    return subscriptionToStr(GlobalLang, contact.Subscribe);
  return presenceToStr(GlobalLang, contact.Presence);
}

QString userRoleToStr(qint32 role)
{
  return kRole(role);
}

QString RoomModeToStr(qint32 mode)
{
  return kRoomMode(mode);
}

QString appTitle()
{
  return translate(GlobalLang, u"_app_title"_s);
}

void playFriendStatusSound(qint32 presence)
{
  play(kPresenceSound(presence));
}

void playFriendRequestSound(qint32 subscription)
{
  // Just code 2 sounds; a mutual friendship (3) or a removal (4) stays silent.
  if (subscription == kSubscribeFrom)
    play(QString::fromUtf16(kFriendRequestSound));
}
