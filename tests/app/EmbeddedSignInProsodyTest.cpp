// The program's own sign-in screen against the test service (prosody on loopback), driven as
// the user drives it: with no saved sign-in the program shows the screen it carries; the phone
// signs in through the shared account, which the service refuses because it sent the login a
// code; the screen comes back asking for that code, and the code signs the account in, whose
// main package then runs and leaves its token saved and out of every cache. Without a package
// of the test's, the service's own main screen shows the user, their friends and sign-out.
// "work_offline" on the sign-in screen opens the offline screen, and the next start opens
// offline.
#include "tests/app/MainScreenProsodyFixture.h"

#include "platform/NativeLists.h"
#include "screens/package_text/PackageText.h"
#include "tests/TestRowName.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace {

using namespace main_screen_prosody;

// The code the service sent the fixtures' account (typed with the spaces a user may leave).
constexpr quint32 kConfirmationCode = 4321;
const QString kTypedCode = u" 4321 "_s;

class EmbeddedSignInProsody : public TMainScreenProsodyFixture {
protected:
  static void SetUpTestSuite()
  {
    // The main package has no sign-in script of its own; its data carries the account's token.
    const QString package = packageReply({{u"main"_s, kMainRan}}, u"$sc$=%1\r\nhello"_s.arg(savedToken()));
    startService(accountOptions(package)
                 + u"\n\tvynd_confirmation_codes = { [\"%1\"] = %2 }"_s.arg(kProsodyLogin).arg(kConfirmationCode));
  }

  // Starts the program with no saved sign-in and serves until it shows its sign-in screen.
  bool startAtSignIn() { return start() && shows(u"login"_s, u"phone"_s) && !control(u"code"_s); }
  // Signs in with the account's phone; true once the screen asks for the code the service sent.
  bool signInWithPhone()
  {
    type(u"phone"_s, u"+7 (900) 123-45-67"_s);
    click(u"sign_in"_s);
    return shows(u"login"_s, u"code"_s);
  }

  // The texts of the files in the cache folder, each by its path.
  static QList<std::pair<QString, QString>> cacheTexts()
  {
    QList<std::pair<QString, QString>> texts;
    QDirIterator files(Dirs.Cache, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      QFile file(path);
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      texts.append({path, cacheFileText(file.readAll())});
    }
    return texts;
  }
};

TEST_F(EmbeddedSignInProsody, TheConfirmationCodeSignsInAndTheMainPackageRuns)
{
  ASSERT_TRUE(startAtSignIn()) << report();

  // The phone goes as its digits through the shared account, which the service refuses: the
  // screen asks for the code sent to that login.
  ASSERT_TRUE(signInWithPhone()) << report();
  ASSERT_NE(control(u"phone"_s), nullptr);
  EXPECT_EQ(control(u"phone"_s)->text(), kProsodyLogin);
  EXPECT_EQ(mainScreen()->unreadNotifications(), 0u);

  // The code signs the account itself in; its main package runs its main script.
  type(u"code"_s, kTypedCode);
  click(u"sign_in"_s);
  ASSERT_TRUE(serveUntil([&] { return mainScreen()->unreadNotifications() == kMainRan; })) << report();
  EXPECT_EQ(mainScreen()->scriptName(), u"main"_s);
  EXPECT_TRUE(sProsody->log().contains(u"Authenticated as %1@vynd.test"_s.arg(kProsodyLogin))) << report();
  ASSERT_NE(networkThread(), nullptr);
  EXPECT_TRUE(networkThread()->IsSignedIn());
  EXPECT_EQ(LastAuth, kProsodyLogin);

  // The package's token is the account's saved sign-in now.
  EXPECT_EQ(networkThread()->ReadLoginToken(), kSavedKey);

  // The caches written up to the shut-down hold the package and its data, never the token.
  shutDown();
  const QList<std::pair<QString, QString>> caches = cacheTexts();
  EXPECT_FALSE(caches.isEmpty());
  bool dataCached = false;
  const QRegularExpression tokenLine(u"^\\s*\\$sc\\$"_s,
                                     QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
  for (const auto& [path, text] : caches) {
    EXPECT_FALSE(tokenLine.match(text).hasMatch()) << path.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(savedToken())) << path.toStdString();
    dataCached = dataCached || text.contains(u"hello"_s);
  }
  EXPECT_TRUE(dataCached);
}

struct TWorkOfflineRow {
  const char* name;
  // Whether the sign-in screen is the one asking for the service's code.
  bool askingForCode;
};

void PrintTo(const TWorkOfflineRow& row, std::ostream* out)
{
  *out << row.name;
}

class EmbeddedSignInWorkOffline : public EmbeddedSignInProsody,
                                  public ::testing::WithParamInterface<TWorkOfflineRow> {};

TEST_P(EmbeddedSignInWorkOffline, OpensTheOfflineScreenAndTheNextStartOpensOffline)
{
  ASSERT_TRUE(startAtSignIn()) << report();
  if (GetParam().askingForCode) {
    ASSERT_TRUE(signInWithPhone()) << report();
  }

  // The saved setting makes the main window start the offline screen.
  click(u"work_offline"_s);
  ASSERT_TRUE(shows(u"offline"_s, u"go_online"_s)) << report();

  // Started again in the same folders, the program opens offline.
  shutDown();
  ASSERT_TRUE(start());
  ASSERT_TRUE(shows(u"offline"_s, u"go_online"_s)) << report();
  EXPECT_EQ(control(u"phone"_s), nullptr);
}

// The test service's own main package (no fixture names one): the code signs the account in
// and the user lands on a screen where they can act: their name, their friends from the
// service's roster, and "sign_out", which leads back to the sign-in screen.
class TestServiceMainScreen : public TMainScreenProsodyFixture {
protected:
  static void SetUpTestSuite()
  {
    // Davidson is online; Carol has not answered the user's friend request yet; Bob is offline
    // (the list shows offline friends only when the user asks).
    startService(u"vynd_confirmation_codes = { [\"%1\"] = %2 }\n"
                 "\tvynd_online_friends = { [\"%1\"] = { \"dave@vynd.test\" } }"_s.arg(kProsodyLogin)
                     .arg(kConfirmationCode));
  }
  // The friends list's rows, one "<cell>, <cell>" each.
  QStringList friendRows() const
  {
    const INativeListView* list = listViewOf(control(u"friends"_s));
    QStringList rows;
    for (int row = 0; list && row < list->rowCount(); ++row)
      rows << list->cells(row).join(u", "_s);
    return rows;
  }
  QString title() const { return fTray->mainForm()->NativeWindow().text(); }
};

TEST_F(TestServiceMainScreen, TheCodeSignsInToTheUsersScreenAndSignOutLeadsBack)
{
  ASSERT_TRUE(start() && shows(u"login"_s, u"phone"_s)) << report();
  type(u"phone"_s, kProsodyLogin);
  click(u"sign_in"_s);
  ASSERT_TRUE(shows(u"login"_s, u"code"_s)) << report();
  type(u"code"_s, kTypedCode);
  click(u"sign_in"_s);

  // The main package's screen: named, the user's name, the roster's friends, sign-out.
  ASSERT_TRUE(shows(u"main"_s, u"sign_out"_s)) << report();
  EXPECT_TRUE(title().startsWith(u"Vynd test service"_s)) << title().toStdString();
  ASSERT_NE(control(u"signed_in_as"_s), nullptr);
  EXPECT_EQ(control(u"signed_in_as"_s)->text(), u"Signed in as Anna."_s);
  EXPECT_EQ(control(u"sign_out"_s)->text(), u"Sign out"_s);
  ASSERT_TRUE(serveUntil([&] { return friendRows().size() == 2; })) << friendRows().join(u'|').toStdString() << "\n"
                                                                    << report();
  QStringList rows = friendRows();
  rows.sort();
  EXPECT_EQ(rows, (QStringList{u"Carol, friend request sent"_s, u"Davidson, online"_s}));

  // Signing out ends at the sign-in screen, with a network thread that has no account.
  click(u"sign_out"_s);
  ASSERT_TRUE(shows(u"login"_s, u"phone"_s)) << report();
  EXPECT_EQ(control(u"friends"_s), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens,
                         EmbeddedSignInWorkOffline,
                         ::testing::Values(TWorkOfflineRow{"FirstSignIn", false},
                                           TWorkOfflineRow{"AskingForTheCode", true}),
                         test_rows::TNameFrom<&TWorkOfflineRow::name>());

} // namespace
