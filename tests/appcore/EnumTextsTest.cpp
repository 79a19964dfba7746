// Enumeration texts and friend sounds: the key tables with their fallbacks, translation
// through the global language object, the shipped texts of every value, the contact status
// rule, and what is played.
#include "appcore/EnumTexts.h"
#include "appcore/SharedObjects.h"
#include "config/ConfigManager.h"
#include "lang/CustomLang.h"
#include "lang/LangMissRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The global language object with every key used here translated as "<key>!" (a development
// text file, overriding on), and a recorder in place of the sound store.
struct TEnumFixture : ISoundStore {
  // Members are destroyed in reverse order, so lang goes before settings, whose address it was
  // given, and the folder is removed last.
  QTemporaryDir data;
  TConfigManager settings{u"app"_s};
  std::unique_ptr<TCustomLang> lang;
  QStringList played;

  TEnumFixture()
  {
    // The flag is set before the language object is loaded, so that the file written below counts.
    settings.get(u"development")->addLocalParam(u"lang_overload"_s, TConfigParamType::cpBool, true, true);
    const QString folder = data.path() + u"/langs"_s;
    QDir().mkpath(folder);
    QFile file(folder + u"/en.lng"_s);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Only these six keys get a text. The added "!" tells a translated text from a bare key:
    // "_app_title" gives "_app_title!", while "_app_userstatus_away", left out here, comes back
    // without it.
    for (const char* key : {"_app_userstatus_offline",
                            "_app_userstatus_online",
                            "_app_userstatus_wait",
                            "_app_subscribe_to",
                            "_app_subscribe_noAuthd",
                            "_app_title"})
      file.write(QByteArray(key) + '=' + key + "!\r\n");
    // QFile buffers its writes, so the file must be closed before the language object reads it.
    file.close();
    lang = std::make_unique<TCustomLang>(TLangSetup{folder, data.path() + u"/config"_s, u"en"_s});
    lang->setSettings(&settings);
    EXPECT_TRUE(lang->init(0));
    // Functions such as userStatusToStr and appTitle take no language argument, so the tests reach
    // the texts through this global.
    GlobalLang = lang.get();
    GlobalSounds = this;
  }
  ~TEnumFixture() override
  {
    // This body runs before the members are destroyed, so the globals stop pointing at lang and at
    // this fixture while both still exist. The login and the shared list are global too and would
    // otherwise carry over into the next test.
    GlobalLang = nullptr;
    GlobalSounds = nullptr;
    LastAuth.clear();
    ShareFriendLogins.clear();
  }
  void playFromStart(const QString& fileName) override { played.append(fileName); }
};

} // namespace

// These functions return keys and not texts, so no language object is needed. The fallbacks
// differ: a role without its own key becomes a plain user, while a room mode outside 0 to 7 gives
// an empty string.
TEST(EnumTextsTest, KeyTablesAndTheirFallbacks)
{
  struct TCase {
    QString (*Fn)(qint32);
    qint32 Code;
    QString Key;
  };
  const TCase cases[] = {
      {&userRoleToStr, 2, u"userrole_moder"_s},
      {&userRoleToStr, 3, u"userrole_admin"_s},
      {&userRoleToStr, 4, u"userrole_manager"_s},
      {&userRoleToStr, 0, u"userrole_user"_s},
      {&userRoleToStr, 1, u"userrole_user"_s},
      {&userRoleToStr, 5, u"userrole_user"_s},
      {&userRoleToStr, -1, u"userrole_user"_s},
      {&RoomModeToStr, 0, u"_app_server_status_new"_s},
      {&RoomModeToStr, 3, u"_app_server_status_hidden"_s},
      {&RoomModeToStr, 4, u"_app_server_status_closed"_s},
      {&RoomModeToStr, 5, u"_app_server_status_replacing"_s},
      {&RoomModeToStr, 6, u"_app_server_status_closed"_s},
      {&RoomModeToStr, 7, u"_app_server_status_closed"_s},
      {&RoomModeToStr, 8, QString()},
      {&RoomModeToStr, -1, QString()},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.Fn(c.Code), c.Key) << c.Code;
}

TEST(EnumTextsTest, PresenceAndSubscriptionTranslateWithOfflineAndUnauthorisedFallbacks)
{
  TEnumFixture fx;
  for (const qint32 presence : {0, 6, 255, -3})
    EXPECT_EQ(userStatusToStr(presence), u"_app_userstatus_offline!"_s) << presence;
  EXPECT_EQ(userStatusToStr(3), u"_app_userstatus_wait!"_s);
  EXPECT_EQ(userStatusToStr(1), u"_app_userstatus_away"_s); // untranslated keys come back as they are
  // Unlike userStatusToStr, this function is handed its language object, here the same one as the
  // global.
  for (const qint32 subscription : {0, 3, 9})
    EXPECT_EQ(subscriptionToStr(fx.lang.get(), subscription), u"_app_subscribe_noAuthd!"_s) << subscription;
  EXPECT_EQ(appTitle(), u"_app_title!"_s);
}

TEST(EnumTextsTest, ContactStatusShowsPresenceOnlyToMutualFriendsOrSharedLogins)
{
  TEnumFixture fx;
  LastAuth = u"alice"_s;
  // The entry " Carol " has to match the login "carol", so the comparison ignores case and
  // surrounding spaces.
  ShareFriendLogins = {u"bob"_s, u" Carol "_s};
  EXPECT_EQ(rosterStatusToStr({3, 2}), u"_app_userstatus_online!"_s);
  EXPECT_EQ(rosterStatusToStr({1, 2}), u"_app_subscribe_to!"_s);
  LastAuth = u"carol"_s;
  // The pair {1, 2} is the one that gave the subscription text above. Only LastAuth has changed,
  // so the rule looks at the user's own login and not at the contact.
  EXPECT_EQ(rosterStatusToStr({1, 2}), u"_app_userstatus_online!"_s);
}

TEST(EnumTextsTest, FriendSoundsPlayOnlyForTheirValues)
{
  TEnumFixture fx;
  for (const qint32 presence : {0, 1, 2, 3, 4, 5, 6, 7, -1})
    playFriendStatusSound(presence);
  for (const qint32 subscription : {0, 1, 2, 3, 4})
    playFriendRequestSound(subscription);
  // The whole list is compared in call order. Nine presence values give six sounds and five
  // subscription values give one, so a sound for a value that should be silent fails the test as
  // well.
  EXPECT_EQ(fx.played,
            (QStringList{u"friend_offline.ogg"_s,
                         u"friend_online.ogg"_s,
                         u"friend_online.ogg"_s,
                         u"friend_wait.ogg"_s,
                         u"friend_online.ogg"_s,
                         u"friend_online.ogg"_s,
                         u"friend_request.ogg"_s}));
}

// Every value of every table, and the values beyond them that fall back, has a shipped text in
// each language: no lookup falls back to its key.
class ShippedEnumTexts : public testing::TestWithParam<const char*> {};

TEST_P(ShippedEnumTexts, EveryValueIsTranslated)
{
  QTemporaryDir data;
  TConfigManager settings{u"app"_s};
  settings.get(u"init")->addLocalParam(u"translit_symbols"_s, TConfigParamType::cpBool, false, true);
  settings.get(u"development")->addLocalParam(u"lang_overload"_s, TConfigParamType::cpBool, false, true);
  // No language file is written to the temporary folder, so the texts looked up below can only be
  // the shipped ones.
  TCustomLang lang(TLangSetup{data.path() + u"/langs"_s, data.path() + u"/config"_s, u"en"_s});
  lang.setSettings(&settings);
  bool loaded = false;
  // init takes an index, so the language is found by its name in the list instead of relying on a
  // fixed position.
  for (qint32 i = 0; i < lang.GetCount(); ++i) {
    if (lang.nameFromIndex(i) == QLatin1StringView(GetParam()))
      loaded = lang.init(i);
  }
  ASSERT_TRUE(loaded);
  // Made after loading, so that it records just the lookups below. Their results are dropped,
  // because a missing text shows up as a recorded key.
  TLangMissRecorder misses;
  for (qint32 code = -1; code <= 8; ++code) {
    presenceToStr(&lang, code);
    subscriptionToStr(&lang, code);
    lang.get(userRoleToStr(code), 0, false);
    // Room modes -1 and 8 have no key, so there is nothing to look up for them.
    if (const QString key = RoomModeToStr(code); !key.isEmpty())
      lang.get(key, 0, false);
  }
  EXPECT_EQ(misses.keys(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         ShippedEnumTexts,
                         testing::Values("en", "ru"),
                         [](const testing::TestParamInfo<const char*>& row) { return std::string(row.param); });
