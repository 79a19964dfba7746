// The embedded offline and web screens and the shipped help dialog, run on the real main screen
// (headless backend, fake main window, network thread and room factories) from the texts the
// program carries: the offline screen's lists over a development folder and a saved game, what
// its rows, "go_online" and "quit" do, the web screens' addresses and their way back to the
// sign-in screen, and the help dialog opened as a development dialog. The offline and web
// screens also run in each shipped language through their cases and the buttons, rows and menu
// items that show a text, and no lookup may fall back to its key.
#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreens.h"
#include "appcore/ShellHelpers.h"
#include "appcore/TextManager.h"
#include "core/Dirs.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/Label.h"
#include "cross_controls/lists/ListBox.h"
#include "cross_controls/web/WebBrowser.h"
#include "platform/ShortCutText.h"
#include "screens/dialogs/DialogInterf.h"
#include "screens/main/MainInterf.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ShippedLanguage.h"
#include "tests/screens/dialogs/DevLoaderFixture.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QDir>
#include <QFile>

namespace screen_test {
namespace {

using screen_fakes::TTestMainScreen;

// The main screen whose error boxes go into the trace.
class TOfflineMainScreen : public TTestMainScreen {
public:
  using TTestMainScreen::TTestMainScreen;
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TOfflineMainScreen>(u"TOfflineMainScreen"_s, u"tests"_s, &TTestMainScreen::ScriptClassInfo())
            .Build());
    return filed.Info;
  }
  void showMessageErr(const QString& aMsg) override
  {
    trace() << u"box "_s + aMsg;
    TTestMainScreen::showMessageErr(aMsg);
  }
};

void writeFile(const QString& aPath, const QByteArray& aBytes)
{
  ASSERT_TRUE(QDir().mkpath(QFileInfo(aPath).path()));
  QFile file(aPath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(aBytes);
}

class EmbeddedScreensTest : public MainInterfTest {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TOfflineMainScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    screen_fakes::nextDevelopmentUserId() = kFirstDevUserId;
    fSavedQuitting = Quitting;
    if (!languageCode().isEmpty()) {
      fLanguage = std::make_unique<TScreenLanguage>(languageCode());
      ASSERT_TRUE(fLanguage->Found()) << languageCode().toStdString();
    }
  }
  void TearDown() override
  {
    closeAll();
    if (fLanguage) {
      EXPECT_EQ(fLanguage->Misses(), QStringList()) << "texts shown by their keys in " << languageCode().toStdString();
    }
    fLanguage.reset();
    screen_fakes::nextDevelopmentUserId().reset();
    Quitting = fSavedQuitting;
    MainInterfTest::TearDown();
  }

  // The development folder: a game "x" with its title, and the shipped help dialog.
  static void writeDevTree()
  {
    writeFile(Dirs.Dev + u"/rgam/x/title.dev"_s, "Game X\n");
    writeFile(Dirs.Dev + u"/rgam/x/source/main.pas"_s, "print('game x');\n");
    copyTree(QStringLiteral(VYND_SOURCE_DIR "/content/games/dlgs/help"), Dirs.Dev + u"/dlgs/help"_s);
  }
  // A saved offline game, as the game rooms write it: its title, then its state.
  static void writeSavedGame() { writeFile(getOfflineDir() + u"/rgam_chess.dat"_s, "Chess\rstate"); }

  // The main screen with the program's embedded texts, a sign-in script that prints its name,
  // and fake room factories that trace what each opening was given.
  TOfflineMainScreen* mainScreen()
  {
    auto* form = new TMirvoForm();
    auto* s = new TOfflineMainScreen(form, form->NativeWindow(), Window, Network);
    putText(*s, u"login.pas"_s, u"print('login');"_s);
    drain();
    for (TRoomKind kind : {TRoomKind::Custom, TRoomKind::User, TRoomKind::Chat, TRoomKind::Game}) {
      TRoomFactory factory = screen_fakes::fakeRoomFactory(kind);
      factory.CreateScreen = [create = factory.CreateScreen](const TRoomStart& start) {
        trace() << u"room %1"_s.arg(int(start.Mode));
        return create(start);
      };
      s->SetRoomFactory(kind, factory);
    }
    trace().clear();
    return s;
  }
  TOfflineMainScreen* started(const QString& aScript)
  {
    TOfflineMainScreen* s = mainScreen();
    s->Start(aScript, TVariantDynArray());
    drain();
    return s;
  }
  template <class C> static C* control(TGuiInterf& aScreen, const QString& aName)
  {
    return dynamic_cast<C*>(aScreen.Find(aName));
  }
  static QString kindOf(const TControl& aControl)
  {
    if (dynamic_cast<const TButton*>(&aControl))
      return u"button"_s;
    if (dynamic_cast<const TListBox*>(&aControl))
      return u"list"_s;
    if (dynamic_cast<const TLabel*>(&aControl))
      return u"label"_s;
    if (dynamic_cast<const TWebBrowser*>(&aControl))
      return u"web"_s;
    return u"other"_s;
  }
  static QString captionOf(const TControl& aControl)
  {
    if (auto* button = dynamic_cast<const TButton*>(&aControl))
      return button->Caption();
    if (auto* label = dynamic_cast<const TLabel*>(&aControl))
      return label->Caption();
    return QString();
  }
  // The screen's controls, in order: each one's kind (which gives the screen reader its role),
  // name and caption.
  static QStringList childNames(const TContainer& aScreen)
  {
    QStringList rows;
    for (qint32 i = 0; i < aScreen.Count(); ++i)
      if (auto* c = dynamic_cast<TControl*>(aScreen.Children(i))) {
        rows << u"%1 %2 '%3'"_s.arg(kindOf(*c), c->Name, captionOf(*c));
        // A label that names a control says which.
        if (auto* label = dynamic_cast<TLabel*>(c); label && label->GetfocusControl())
          rows.back() += u" for "_s + label->GetfocusControl()->Name;
      }
    return rows;
  }
  // Whether a screen of that identifier is open (and not going).
  static bool isOpen(const QString& aId)
  {
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (auto* screen = dynamic_cast<TCustomInterf*>(InterfaceList->GetObject(i)); screen && !screen->Destroyed())
        if (screen->Id() == aId)
          return true;
    return false;
  }
  static QStringList items(const TListBox& aList)
  {
    QStringList texts;
    for (qint32 i = 0; i < aList.Count(); ++i)
      texts << aList.GetItem(i);
    return texts;
  }
  // The control's click, as Enter gives it, and what it queued.
  void click(TControl& aControl)
  {
    aControl.Click();
    drain();
  }
  THeadlessWebEngine& webEngine() { return fPlatform->fakeWebEngine(); }

  // The language the screens run in, with every text shown by its key recorded: none (the
  // captions are the controls' names) unless a suite runs in each shipped language.
  virtual QString languageCode() const { return QString(); }
  TScreenLanguage& language() { return *fLanguage; }

  static constexpr quint32 kFirstDevUserId = 1001;

private:
  bool fSavedQuitting = false;
  std::unique_ptr<TScreenLanguage> fLanguage;
};

// --- The texts the program carries ----------------------------------------------------------

struct TEmbeddedRow {
  const char* name;
  const char16_t* text;
};
void PrintTo(const TEmbeddedRow& row, std::ostream* out)
{
  *out << row.name;
}

class EmbeddedTexts : public testing::TestWithParam<TEmbeddedRow> {};

TEST_P(EmbeddedTexts, AreListedAndCarried)
{
  TTextManager store;
  const QString name = QString::fromUtf16(GetParam().text);
  EXPECT_TRUE(store.Exists(name));
  EXPECT_TRUE(store.ResourceExists(name));
  // Read as the screens read their scripts (no resource prefix).
  store.setResourceMode(false);
  EXPECT_FALSE(store.GetItems(name)->Text().trimmed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Screens,
                         EmbeddedTexts,
                         testing::Values(TEmbeddedRow{"Offline", u"offline.pas"},
                                         TEmbeddedRow{"RegisterOnline", u"register_online.pas"},
                                         TEmbeddedRow{"PasswordOnline", u"password_online.pas"},
                                         TEmbeddedRow{"ContactUsOnline", u"contact_us_online.pas"},
                                         TEmbeddedRow{"NewsFeed", u"news_feed.pas"}),
                         test_rows::TNameFrom<&TEmbeddedRow::name>());

// --- The offline screen ---------------------------------------------------------------------

TEST_F(EmbeddedScreensTest, OfflineListsTheSavedAndDevelopmentGamesAndTheDialogs)
{
  writeDevTree();
  writeSavedGame();
  TOfflineMainScreen* s = started(u"offline"_s);
  EXPECT_EQ(trace(), QStringList()) << "no error box";
  EXPECT_EQ(s->GetTitle(), u"offline_title"_s);
  // Without a language the captions are the names (their keys). Each list is named by the
  // label before it, whose focus control it is.
  EXPECT_EQ(childNames(*s),
            (QStringList{u"label offline_info 'offline_info'"_s,
                         u"label  'games' for games"_s,
                         u"list games ''"_s,
                         u"label  'dialogs' for dialogs"_s,
                         u"list dialogs ''"_s,
                         u"button go_online 'go_online'"_s,
                         u"button quit 'quit'"_s}));
  auto* games = control<TListBox>(*s, u"games"_s);
  auto* dialogs = control<TListBox>(*s, u"dialogs"_s);
  ASSERT_NE(games, nullptr);
  ASSERT_NE(dialogs, nullptr);
  EXPECT_EQ(items(*games), (QStringList{u"Chess"_s, u"Game X"_s}));
  EXPECT_EQ(items(*dialogs), QStringList{u"Help"_s});
  // The introduction, which no Tab stop reaches, is read on the window's arrival.
  ASSERT_NE(s->ScreenForm(), nullptr);
  EXPECT_EQ(s->ScreenForm()->NativeWindow().accRecord().Description, u"offline_info"_s);
}

TEST_F(EmbeddedScreensTest, OfflineWithoutGamesSaysSoInPlaceOfTheList)
{
  writeDevTree();
  QDir(Dirs.Dev + u"/rgam"_s).removeRecursively();
  TOfflineMainScreen* s = started(u"offline"_s);
  EXPECT_EQ(control<TListBox>(*s, u"games"_s), nullptr);
  auto* none = control<TLabel>(*s, u"offline_no_games"_s);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Caption(), u"offline_no_games"_s);
  ASSERT_NE(control<TListBox>(*s, u"dialogs"_s), nullptr);
  EXPECT_EQ(items(*control<TListBox>(*s, u"dialogs"_s)), QStringList{u"Help"_s});
  // On the window's arrival the introduction is read, then that there are no games, where
  // the games list would be.
  ASSERT_NE(s->ScreenForm(), nullptr);
  EXPECT_EQ(s->ScreenForm()->NativeWindow().accRecord().Description, u"offline_info offline_no_games"_s);
}

struct TGameRow {
  const char* name;
  qint32 row;
  // The room's start mode and the room opened.
  QStringList trace;
};
void PrintTo(const TGameRow& row, std::ostream* out)
{
  *out << row.name;
}

class OfflineGameRows : public EmbeddedScreensTest, public testing::WithParamInterface<TGameRow> {};

TEST_P(OfflineGameRows, OpenWithTheirOwnCall)
{
  writeDevTree();
  writeSavedGame();
  TOfflineMainScreen* s = started(u"offline"_s);
  auto* games = control<TListBox>(*s, u"games"_s);
  ASSERT_NE(games, nullptr);
  games->SetItemIndex(GetParam().row);
  trace().clear();
  click(*games);
  EXPECT_EQ(trace(), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Offline,
                         OfflineGameRows,
                         testing::Values(
                             // startGameRoom(name, ROOM_OFFLINE)
                             TGameRow{"SavedGameOpensOffline", 0, {u"room 0"_s, u"open rgam_chess_0"_s}},
                             // startGameRoom('@x'): a development game with the first development user id.
                             TGameRow{"DevelopmentGameOpensWithAt", 1, {u"room 2"_s, u"open rgam_x_1001"_s}}),
                         test_rows::TNameFrom<&TGameRow::name>());

struct THelpRow {
  const char* name;
  const char16_t* lang;
  const char16_t* title;
  const char16_t* escape;
};
void PrintTo(const THelpRow& row, std::ostream* out)
{
  *out << row.name;
}

class HelpDialogRows : public EmbeddedScreensTest, public testing::WithParamInterface<THelpRow> {};

TEST_P(HelpDialogRows, OpensFromTheOfflineScreenAsADevelopmentDialog)
{
  TShippedLanguage language;
  const QString savedLang = CurrentLangID;
  ASSERT_TRUE(language.Use(QString::fromUtf16(GetParam().lang)));
  CurrentLangID = QString::fromUtf16(GetParam().lang);
  writeDevTree();
  TOfflineMainScreen* s = started(u"offline"_s);
  auto* dialogs = control<TListBox>(*s, u"dialogs"_s);
  ASSERT_NE(dialogs, nullptr);
  click(*dialogs);
  auto* d = dynamic_cast<TDialogInterf*>(s->findDialog(u"@help"_s, TVariantDynArray(), -1));
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsDevelopment());
  EXPECT_TRUE(isOpen(u"dlgs_@help"_s));
  EXPECT_EQ(d->ICS(), TInterfaceCreationState::icsDone);
  EXPECT_EQ(d->GetCaption(), QString::fromUtf16(GetParam().title));
  EXPECT_EQ(trace(), QStringList()) << "no error box";
  EXPECT_TRUE(EmbeddedScreensTest::dialogs().messages().empty()) << "the dialog's script ran without an error";
  QStringList names;
  for (qint32 i = 0; i < d->Count(); ++i)
    if (auto* c = dynamic_cast<TControl*>(d->Children(i)))
      names << kindOf(*c) + u' ' + c->Name;
  EXPECT_EQ(
      names,
      (QStringList{u"label help_moving"_s, u"label help_escape"_s, u"label help_offline"_s, u"label help_online"_s}));
  // Every text of the help is a Tab stop: nothing is read on the window's arrival but its
  // title and the first topic.
  EXPECT_EQ(d->ScreenForm()->NativeWindow().accRecord().Description, QString());
  // The captions come from the dialog's own texts.
  auto* escape = control<TLabel>(*d, u"help_escape"_s);
  ASSERT_NE(escape, nullptr);
  EXPECT_EQ(escape->Caption(), QString::fromUtf16(GetParam().escape));
  // The way online is named by its button's caption, which a listener hears on the offline
  // screen.
  auto* online = control<TLabel>(*d, u"help_online"_s);
  ASSERT_NE(online, nullptr);
  EXPECT_TRUE(online->Caption().contains(language.Text(u"go_online"_s))) << online->Caption().toStdString();
  // Escape closes the help.
  EXPECT_TRUE(fPlatform->pressShortCut(d->ScreenForm()->NativeWindow(), textToShortCut(u"Esc")));
  drain();
  EXPECT_FALSE(isOpen(u"dlgs_@help"_s));
  closeAll();
  CurrentLangID = savedLang;
}

INSTANTIATE_TEST_SUITE_P(
    Offline,
    HelpDialogRows,
    testing::Values(
        THelpRow{"English",
                 u"en",
                 u"Vynd: keys and offline play",
                 u"Escape closes this help. On the service's web pages, Escape goes back to the sign-in screen."},
        THelpRow{"Russian",
                 u"ru",
                 u"Vynd: клавиши и игра без сети",
                 u"Escape закрывает эту справку. На веб-страницах сервиса Escape возвращает к экрану входа."}),
    test_rows::TNameFrom<&THelpRow::name>());

struct TOnlineRow {
  const char* name;
  bool offline;
  // What follows the click: the sign-in script's name when it starts at once.
  QStringList trace;
};
void PrintTo(const TOnlineRow& row, std::ostream* out)
{
  *out << row.name;
}

class GoOnlineRows : public EmbeddedScreensTest, public testing::WithParamInterface<TOnlineRow> {};

TEST_P(GoOnlineRows, LeavesTheOfflineSettingOffAndTheSignInToFollow)
{
  writeDevTree();
  setSetting(u"init"_s, u"offline"_s, TVariant(GetParam().offline));
  TOfflineMainScreen* s = started(u"offline"_s);
  auto* button = control<TButton>(*s, u"go_online"_s);
  ASSERT_NE(button, nullptr);
  trace().clear();
  click(*button);
  EXPECT_FALSE(varToBoolean(Conf->get(u"init"_s)->find(u"offline"_s)->GetValue()));
  EXPECT_EQ(trace(), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Offline,
                         GoOnlineRows,
                         testing::Values(
                             // The setting goes off; the main window's handler of the change starts the sign-in.
                             TOnlineRow{"OfflineSettingOn", true, {}},
                             TOnlineRow{"OfflineSettingOff", false, {u"login"_s}}),
                         test_rows::TNameFrom<&TOnlineRow::name>());

TEST_F(EmbeddedScreensTest, QuitClosesTheMainScreen)
{
  writeDevTree();
  TOfflineMainScreen* s = started(u"offline"_s);
  auto* button = control<TButton>(*s, u"quit"_s);
  ASSERT_NE(button, nullptr);
  click(*button);
  EXPECT_EQ(trace(), QStringList());
  EXPECT_TRUE(Quitting);
  // The main screen is gone from the open screens (and freed).
  EXPECT_EQ(findInterface(TCustomInterf::kMainScreenId.toString(), true), nullptr);
}

// --- The web screens ------------------------------------------------------------------------

struct TWebRow {
  const char* name;
  const char16_t* script;
  const char16_t* path;
  const char16_t* title;
  // The page has the full engine's functionality (all but the news).
  bool full;
};
void PrintTo(const TWebRow& row, std::ostream* out)
{
  *out << row.name;
}

class WebScreenRows : public EmbeddedScreensTest, public testing::WithParamInterface<TWebRow> {};

TEST_P(WebScreenRows, LoadTheirAddressAndGoBackToSignIn)
{
  webEngine().setFull(true);
  TVariant host;
  ASSERT_TRUE(GetScriptGlobal()->FindConst(u"_host"_s, host));
  TOfflineMainScreen* s = started(QString::fromUtf16(GetParam().script));
  EXPECT_EQ(trace(), QStringList()) << "no error box";
  EXPECT_EQ(s->GetTitle(), QString::fromUtf16(GetParam().title));
  EXPECT_EQ(childNames(*s),
            (QStringList{u"web "_s + QString::fromUtf16(GetParam().title) + u" ''"_s, u"button back 'back'"_s}));
  ASSERT_FALSE(webEngine().views().empty());
  EXPECT_EQ(webEngine().views().back()->shown(),
            QStringList{u"url https://"_s + varToStr(host) + QString::fromUtf16(GetParam().path)});
  auto* back = control<TButton>(*s, u"back"_s);
  ASSERT_NE(back, nullptr);
  click(*back);
  EXPECT_EQ(trace(), QStringList{u"login"_s});
}

TEST_P(WebScreenRows, WithoutTheFullEngineAskForItUnlessTheyNeedLittle)
{
  webEngine().setFull(false);
  started(QString::fromUtf16(GetParam().script));
  ASSERT_FALSE(webEngine().views().empty());
  // The runtime page (its English title), shown in place of the address.
  const QStringList shown = webEngine().views().back()->shown();
  const bool runtimePage = shown.size() == 1 && shown.front().startsWith(u"html "_s)
                           && shown.front().contains(u"<title>Additional components need to be installed</title>"_s);
  EXPECT_EQ(runtimePage, GetParam().full) << shown.join(u'\n').toStdString();
}

TEST_P(WebScreenRows, EscapeGoesBackToSignIn)
{
  webEngine().setFull(true);
  TOfflineMainScreen* s = started(QString::fromUtf16(GetParam().script));
  ASSERT_NE(s->ScreenForm(), nullptr);
  EXPECT_TRUE(fPlatform->pressShortCut(s->ScreenForm()->NativeWindow(), textToShortCut(u"Esc")));
  drain();
  EXPECT_EQ(trace(), QStringList{u"login"_s});
}

const TWebRow kWebRows[] = {TWebRow{"Register", u"register_online", u"/register", u"register_title", true},
                            TWebRow{"Password", u"password_online", u"/password", u"password_title", true},
                            TWebRow{"ContactUs", u"contact_us_online", u"/contact", u"contact_us_title", true},
                            TWebRow{"News", u"news_feed", u"/news", u"news_title", false}};

INSTANTIATE_TEST_SUITE_P(Web, WebScreenRows, testing::ValuesIn(kWebRows), test_rows::TNameFrom<&TWebRow::name>());

// --- Every text in each shipped language -----------------------------------------------------
// Each screen runs through its cases and the buttons, rows and menu items that show a text, in
// English and in Russian; the fixture's tear-down finds no text shown by its key.

// What the development folder and the saved games hold: the test's own tree, or what ships
// (content/games, the development folder of ./run.sh's first start).
struct TOfflineRow {
  const char* name;
  bool games;
  bool dialogs;
  bool shipped = false;
};
void PrintTo(const TOfflineRow& row, std::ostream* out)
{
  *out << row.name;
}

class OfflineInLanguage : public TInLanguage<EmbeddedScreensTest, TOfflineRow> {};

TEST_P(OfflineInLanguage, ShowsEveryTextTranslated)
{
  if (row().shipped) {
    copyTree(QStringLiteral(VYND_SOURCE_DIR "/content/games"), Dirs.Dev);
  } else {
    if (row().dialogs)
      writeDevTree();
    if (row().games)
      writeSavedGame();
    else
      QDir(Dirs.Dev + u"/rgam"_s).removeRecursively();
  }
  TOfflineMainScreen* s = started(u"offline"_s);
  EXPECT_EQ(trace(), QStringList()) << "no error box";
  auto* games = control<TListBox>(*s, u"games"_s);
  EXPECT_EQ(games != nullptr, row().games);
  EXPECT_EQ(control<TLabel>(*s, u"offline_no_games"_s) != nullptr, !row().games);
  // What ships: the sample games in the order of their folders' names, the first the focused
  // row of the screen's first list.
  if (row().shipped && games) {
    EXPECT_EQ(items(*games),
              (QStringList{u"Chess"_s, u"Five dice"_s, u"Four in a row"_s, u"Matching cards"_s, u"Nim 21"_s}));
    EXPECT_EQ(s->FocusControl(), games);
  }
  // Every game row opens its room; the first dialog row opens the help, in its own texts.
  for (qint32 i = 0; games && i < games->Count(); ++i) {
    games->SetItemIndex(i);
    click(*games);
  }
  auto* dialogs = control<TListBox>(*s, u"dialogs"_s);
  ASSERT_NE(dialogs, nullptr);
  click(*dialogs);
  EXPECT_EQ(isOpen(u"dlgs_@help"_s), row().dialogs);
  EXPECT_TRUE(EmbeddedScreensTest::dialogs().messages().empty()) << "the dialog's script ran without an error";
  // "go_online" with the offline setting on leaves the sign-in to the main window.
  setSetting(u"init"_s, u"offline"_s, TVariant(true));
  auto* online = control<TButton>(*s, u"go_online"_s);
  ASSERT_NE(online, nullptr);
  click(*online);
  auto* quit = control<TButton>(*s, u"quit"_s);
  ASSERT_NE(quit, nullptr);
  click(*quit);
  EXPECT_TRUE(Quitting);
}

INSTANTIATE_TEST_SUITE_P(Offline,
                         OfflineInLanguage,
                         testing::Combine(testing::Values(TOfflineRow{"FirstStart", true, true, true},
                                                          TOfflineRow{"GamesAndDialogs", true, true},
                                                          TOfflineRow{"DialogsOnly", false, true},
                                                          TOfflineRow{"NoGamesNoDialogs", false, false}),
                                          testing::ValuesIn(kShippedLanguages)),
                         TCaseInLanguageName());

class WebInLanguage : public TInLanguage<EmbeddedScreensTest, TWebRow> {};

TEST_P(WebInLanguage, ShowsEveryTextTranslated)
{
  // Without the full engine the pages that need it show the runtime page instead.
  webEngine().setFull(false);
  TOfflineMainScreen* s = started(QString::fromUtf16(row().script));
  EXPECT_EQ(trace(), QStringList()) << "no error box";
  ASSERT_NE(s->ScreenForm(), nullptr);
  // The window's title is the translated one.
  EXPECT_NE(s->ScreenForm()->NativeWindow().text(), QString::fromUtf16(row().title));
  auto* back = control<TButton>(*s, u"back"_s);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->Caption(), u"back"_s);
  EXPECT_TRUE(fPlatform->pressShortCut(s->ScreenForm()->NativeWindow(), textToShortCut(u"Esc")));
  drain();
  EXPECT_EQ(trace(), QStringList{u"login"_s});
}

INSTANTIATE_TEST_SUITE_P(Web,
                         WebInLanguage,
                         testing::Combine(testing::ValuesIn(kWebRows), testing::ValuesIn(kShippedLanguages)),
                         TCaseInLanguageName());

} // namespace
} // namespace screen_test
