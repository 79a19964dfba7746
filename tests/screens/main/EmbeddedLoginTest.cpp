// The program's embedded sign-in, waiting and updater screens, run from the real embedded texts
// on the main screen with a fake main window and a fake network thread on the headless
// backend: the controls each shows (kind, name, caption), and the calls its buttons, menu item
// and events make. Captions are the texts of the main screen's language for the controls'
// names. Every screen also runs in each shipped language through its start parameters and the
// buttons and menu items that show a text, and no lookup may fall back to its key.
#include "appcore/AppCoreScripts.h"
#include "appcore/CoreGlobals.h"
#include "config/SettingsFile.h"
#include "core/Dirs.h"
#include "cross_controls/menus/CustomMenu.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "net/NetScripts.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessWebEngine.h"
#include "tests/TestRowName.h"
#include "tests/platform/HeadlessControlSearch.h"
#include "tests/screens/base/ScreenReaderSpeech.h"
#include "tests/screens/base/ShippedLanguage.h"
#include "tests/screens/main/MainInterfFixture.h"

#include <QFile>

namespace screen_test {
namespace {

using screen_fakes::TTestMainScreen;

// The network thread whose web sign-ins are traced with their two functions.
class TLoginNetwork : public screen_fakes::TFakeMainNetwork {
public:
  TAltAuth* StartAltAuth(IAltAuthScreen& aOwner,
                         TAltAuthMode aMode,
                         TAltAuth::TCallback aOnResult,
                         TAltAuth::TCallback aOnError) override
  {
    trace() << u"net altauth %1 %2 %3"_s.arg(int(aMode)).arg(bool(aOnResult)).arg(bool(aOnError));
    return TFakeMainNetwork::StartAltAuth(aOwner, aMode, {}, {});
  }
};

// The main screen whose reconnections, sign-outs and closes go into the trace.
class TLoginScreen : public TTestMainScreen {
public:
  using TTestMainScreen::TTestMainScreen;
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TLoginScreen>(u"TLoginScreen"_s, u"tests"_s, &TTestMainScreen::ScriptClassInfo()).Build());
    return filed.Info;
  }
  void showMessageErr(const QString& aMsg) override
  {
    trace() << u"box "_s + aMsg;
    TTestMainScreen::showMessageErr(aMsg);
  }
  void showMessage(const QString& aMsg) override
  {
    trace() << u"box "_s + aMsg;
    TTestMainScreen::showMessage(aMsg);
  }
  void Close(bool aBeSureToClose) override
  {
    trace() << u"screen close"_s;
    TTestMainScreen::Close(aBeSureToClose);
  }

protected:
  void Logout() override
  {
    trace() << u"screen logout"_s;
    TTestMainScreen::Logout();
  }
};

const char* kindName(TNativeKind kind)
{
  switch (kind) {
  case TNativeKind::Button: return "button";
  case TNativeKind::Edit: return "edit";
  case TNativeKind::Label: return "label";
  default: return nullptr;
  }
}

class EmbeddedLoginTest : public MainInterfTest {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    fSavedQuitting = Quitting;
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TLoginScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    RegisterNetScripts(GetScriptGlobal());
    PublishGlobalObject(u"conf"_s, Conf);
    Net.Clock = [this] { return loop().now(); };
    // The shipped language, current, with every text shown by its key recorded.
    fLanguage = std::make_unique<TScreenLanguage>(languageCode());
    ASSERT_TRUE(fLanguage->Found()) << languageCode().toStdString();
  }
  void TearDown() override
  {
    closeAll();
    EXPECT_EQ(fLanguage->Misses(), QStringList()) << "texts shown by their keys in " << languageCode().toStdString();
    fLanguage.reset();
    // Quit closes the main screen, which marks the program quitting for whoever comes next.
    Quitting = fSavedQuitting;
    MainInterfTest::TearDown();
  }
  // The language the screens run in: English unless a suite runs in each shipped language.
  virtual QString languageCode() const { return u"en"_s; }
  // The main screen (texts from the program's embedded ones) after it started script aName
  // with aParams; the trace holds only what came after.
  TLoginScreen* screen(const QString& aName, const TVariantDynArray& aParams = {})
  {
    auto* form = new TMirvoForm();
    auto* s = new TLoginScreen(form, form->NativeWindow(), Window, Net);
    drain();
    // The start-up choice ran its own embedded script without an error.
    EXPECT_EQ(traced({u"box "_s, u"error "_s}), QStringList());
    trace().clear();
    s->Start(aName, aParams);
    drain();
    fForm = form;
    return s;
  }
  // What a screen reader reads of the window on arrival, after its title.
  QString arrival() const { return fForm->NativeWindow().accRecord().Description; }
  // The buttons, edits and labels of the window, one "kind name caption" line each, in order.
  QStringList controls() const
  {
    QStringList lines{u"form "_s + fForm->NativeWindow().text()};
    walk(static_cast<THeadlessNativeControl&>(fForm->NativeWindow()), lines);
    return lines;
  }
  THeadlessNativeControl* control(const QString& aName) const
  {
    return findHeadlessControl(static_cast<THeadlessNativeControl&>(fForm->NativeWindow()), aName);
  }
  void click(const QString& aName)
  {
    THeadlessNativeControl* c = control(aName);
    ASSERT_NE(c, nullptr) << aName.toStdString();
    c->nativeClick();
    drain();
  }
  void type(const QString& aName, const QString& aText)
  {
    THeadlessNativeControl* c = control(aName);
    ASSERT_NE(c, nullptr) << aName.toStdString();
    c->setText(aText);
  }
  // The trace's lines of the network, the window, the message boxes, script errors and the
  // main screen's closes and sign-outs.
  static QStringList calls() { return traced({u"net "_s, u"window "_s, u"box "_s, u"error "_s, u"screen "_s}); }

  // The texts as script values, as a script's start parameters.
  static TVariantDynArray variants(const QStringList& texts)
  {
    TVariantDynArray values;
    for (const QString& text : texts)
      values.push_back(TVariant(text));
    return values;
  }
  // The saved general settings file.
  static QString settingsFile()
  {
    QFile file(TSettingsFile::filePath(TSettingsFile::defaultFolder(), Conf->Name()).value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  TLoginNetwork Net;

private:
  static void walk(THeadlessNativeControl& parent, QStringList& lines)
  {
    for (THeadlessNativeControl* child : parent.children()) {
      if (const char* kind = kindName(child->kind()))
        lines << u"%1 %2 %3"_s.arg(QLatin1StringView(kind), child->componentName(), child->text());
      walk(*child, lines);
    }
  }
  TMirvoForm* fForm = nullptr;
  std::unique_ptr<TScreenLanguage> fLanguage;
  bool fSavedQuitting = false;
};

// The embedded texts of every screen this program starts by itself, found by their text names.
TEST_F(EmbeddedLoginTest, EveryScreenTextIsEmbedded)
{
  TTextManager store;
  for (const char* name : {"login.pas", "wait.pas", "updater.pas"})
    EXPECT_TRUE(store.Exists(QString::fromLatin1(name))) << name;
}

// --- The sign-in screen ----------------------------------------------------------------------

struct TLoginRow {
  const char* name;
  // The start parameters.
  QStringList params;
  // The shown controls, one "kind name caption" line each.
  const char* controls;
  // What a screen reader reads of the window on arrival, after its title: the message.
  const char* arrival;
};
void PrintTo(const TLoginRow& row, std::ostream* out)
{
  *out << row.name;
}

constexpr char kLoginButtons[] = "button sign_in Sign in\n"
                                 "button sign_in_vkid Sign in with VK ID\n"
                                 "button work_offline Work offline\n"
                                 "button register Create an account\n"
                                 "button forgot_password Forgot password\n"
                                 "button contact_us Contact us\n"
                                 "button news News\n"
                                 "button quit Quit";

class LoginRows : public EmbeddedLoginTest, public testing::WithParamInterface<TLoginRow> {};

TEST_P(LoginRows, ShowsItsMessageTheEditsAndTheButtons)
{
  screen(u"login"_s, variants(GetParam().params));
  EXPECT_EQ(controls().join(u'\n').toStdString(), GetParam().controls + std::string(kLoginButtons));
  EXPECT_EQ(arrival().toStdString(), GetParam().arrival);
  EXPECT_EQ(calls(), QStringList());
}

const TLoginRow kLoginRows[] = {
    TLoginRow{"None", {}, "form Sign in, offline\nlabel  Phone number\nedit phone \n", ""},
    TLoginRow{"ErrorConnection",
              {u"error_connection"_s},
              "form Sign in, offline\n"
              "label error_connection Could not connect to the server. Check your internet connection and try "
              "again, or work offline.\n"
              "label  Phone number\nedit phone \n",
              "Could not connect to the server. Check your internet connection and try again, or work offline."},
    // The number typed before the failed attempt stays in the phone edit.
    TLoginRow{"ErrorConnectionWithTheTypedNumber",
              {u"error_connection"_s, u"79001234567"_s},
              "form Sign in, offline\n"
              "label error_connection Could not connect to the server. Check your internet connection and try "
              "again, or work offline.\n"
              "label  Phone number\nedit phone 79001234567\n",
              "Could not connect to the server. Check your internet connection and try again, or work offline."},
    TLoginRow{"ConfirmationCode",
              {u"confirmation_code_info"_s, u"79001234567"_s},
              "form Sign in, offline\n"
              "label confirmation_code_info A confirmation code has been sent to 79001234567. Enter it and sign "
              "in.\n"
              "label  Phone number\nedit phone 79001234567\n"
              "label  Confirmation code\nedit code \n",
              "A confirmation code has been sent to 79001234567. Enter it and sign in."},
    TLoginRow{"ConflictAuthorization",
              {u"error_conflict_authorization"_s},
              "form Sign in, offline\n"
              "label error_conflict_authorization You have signed in on another device, so this session has "
              "ended.\n"
              "label  Phone number\nedit phone \n",
              "You have signed in on another device, so this session has ended."}};

INSTANTIATE_TEST_SUITE_P(Parameters,
                         LoginRows,
                         testing::ValuesIn(kLoginRows),
                         test_rows::TNameFrom<&TLoginRow::name>());

struct TSignInRow {
  const char* name;
  QStringList params;
  const char16_t* phone;
  // The code typed, when the row's screen shows the code edit.
  const char16_t* code;
  // The network's calls, and the text of the announcement panel.
  QStringList calls;
  const char16_t* announced;
};
void PrintTo(const TSignInRow& row, std::ostream* out)
{
  *out << row.name;
}

class SignInRows : public EmbeddedLoginTest, public testing::WithParamInterface<TSignInRow> {};

TEST_P(SignInRows, SendsTheDigitsOrAnnouncesTheEmptyPhone)
{
  screen(u"login"_s, variants(GetParam().params));
  Window.Panels[1] = QString();
  type(u"phone"_s, QString::fromUtf16(GetParam().phone));
  if (GetParam().code)
    type(u"code"_s, QString::fromUtf16(GetParam().code));
  click(u"sign_in"_s);
  EXPECT_EQ(calls(), GetParam().calls);
  EXPECT_EQ(Window.Panels[1], QString::fromUtf16(GetParam().announced));
}

// Enter in either edit starts the same attempt as the button: "sign_in" is the window's default
// button.
TEST_P(SignInRows, EnterInEitherEditDoesWhatTheButtonDoes)
{
  TLoginScreen* s = screen(u"login"_s, variants(GetParam().params));
  for (const QString& edit : {u"phone"_s, u"code"_s}) {
    if (edit == u"code"_s && !GetParam().code)
      continue;
    SCOPED_TRACE(edit.toStdString());
    s->Start(u"login"_s, variants(GetParam().params));
    drain();
    trace().clear();
    Window.Panels[1] = QString();
    type(u"phone"_s, QString::fromUtf16(GetParam().phone));
    if (GetParam().code)
      type(u"code"_s, QString::fromUtf16(GetParam().code));
    THeadlessNativeControl* focused = control(edit);
    ASSERT_NE(focused, nullptr);
    focused->setFocus();
    focused->pressKey(kVkReturn);
    drain();
    EXPECT_EQ(calls(), GetParam().calls);
    EXPECT_EQ(Window.Panels[1], QString::fromUtf16(GetParam().announced));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Phones,
    SignInRows,
    testing::Values(
        TSignInRow{"FormattedPhone", {}, u"+7 (900) 123-45-67", nullptr, {u"net account 79001234567 0"_s}, u""},
        TSignInRow{"EmptyPhone", {}, u"", nullptr, {}, u"Enter your phone number."},
        TSignInRow{"PunctuationOnly", {}, u" +() - ", nullptr, {}, u"Enter your phone number."},
        TSignInRow{"ConfirmationCode",
                   {u"confirmation_code_info"_s, u"79001234567"_s},
                   u"79001234567",
                   u" 4321 ",
                   {u"net account 79001234567 4321"_s},
                   u""}),
    test_rows::TNameFrom<&TSignInRow::name>());

TEST_F(EmbeddedLoginTest, WorkOfflineSavesTheSetting)
{
  screen(u"login"_s);
  ASSERT_FALSE(offline());
  click(u"work_offline"_s);
  EXPECT_TRUE(offline());
  EXPECT_TRUE(settingsFile().contains(u"offline=1"_s)) << settingsFile().toStdString();
}

TEST_F(EmbeddedLoginTest, SignInWithVkIdStartsTheWebSignInWithBothFunctions)
{
  screen(u"login"_s);
  click(u"sign_in_vkid"_s);
  EXPECT_EQ(calls(), QStringList{u"net altauth 0 1 1"_s});
}

TEST_F(EmbeddedLoginTest, QuitClosesTheMainScreen)
{
  screen(u"login"_s);
  click(u"quit"_s);
  EXPECT_EQ(calls(), QStringList{u"screen close"_s});
}

struct TWebScreenRow {
  const char* name;
  const char16_t* button;
  // The script the button starts.
  const char16_t* script;
};
void PrintTo(const TWebScreenRow& row, std::ostream* out)
{
  *out << row.name;
}

class WebScreenRows : public EmbeddedLoginTest, public testing::WithParamInterface<TWebScreenRow> {};

TEST_P(WebScreenRows, TheButtonStartsTheWebScreen)
{
  TLoginScreen* s = screen(u"login"_s);
  const QString script = QString::fromUtf16(GetParam().script);
  // A stand-in for the web screen that prints its name.
  putText(*s, script + u".pas"_s, u"print('"_s + script + u"');"_s);
  click(QString::fromUtf16(GetParam().button));
  EXPECT_EQ(scriptOutcome().Output, QStringList{script});
  EXPECT_EQ(calls(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Buttons,
                         WebScreenRows,
                         testing::Values(TWebScreenRow{"Register", u"register", u"register_online"},
                                         TWebScreenRow{"ForgotPassword", u"forgot_password", u"password_online"},
                                         TWebScreenRow{"ContactUs", u"contact_us", u"contact_us_online"},
                                         TWebScreenRow{"News", u"news", u"news_feed"}),
                         test_rows::TNameFrom<&TWebScreenRow::name>());

// --- Enter and Cancel ------------------------------------------------------------------------
// The keys that end a step of the sign-in: each row starts the sign-in screen, does what the
// user does, and names the script the main screen runs then and the calls made meanwhile.

enum class TKeyAction {
  // "register" opens the service's page, which needs the full web view: without it the page
  // says what is missing, and its link "Cancel" (about:close) asks to close the window.
  CancelOnTheFallbackPage,
};

struct TKeyRow {
  const char* name;
  QStringList params;
  TKeyAction action;
  // The script running afterwards, with the control it shows; the calls made.
  const char16_t* script;
  const char16_t* shows;
  QStringList calls;
};
void PrintTo(const TKeyRow& row, std::ostream* out)
{
  *out << row.name;
}

class EnterAndCancel : public EmbeddedLoginTest, public testing::WithParamInterface<TKeyRow> {};

TEST_P(EnterAndCancel, EndTheStepWhereTheUserExpects)
{
  const TKeyRow& row = GetParam();
  TLoginScreen* s = screen(u"login"_s, variants(row.params));
  switch (row.action) {
  case TKeyAction::CancelOnTheFallbackPage: {
    fPlatform->fakeWebEngine().setFull(false);
    click(u"register"_s);
    ASSERT_EQ(s->scriptName(), u"register_online"_s);
    const std::vector<THeadlessWebView*>& pages = fPlatform->fakeWebEngine().views();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_TRUE(pages.front()->shown().value(0).contains(u"href=\"about:close\""_s));
    pages.front()->requestClose();
    drain();
    break;
  }
  }
  EXPECT_EQ(s->scriptName(), QString::fromUtf16(row.script));
  EXPECT_NE(control(QString::fromUtf16(row.shows)), nullptr);
  EXPECT_EQ(calls(), row.calls);
  EXPECT_FALSE(Quitting);
}

const TKeyRow kKeyRows[] = {
    {"TheFallbackPagesCancelReturnsToTheSignInScreen", {}, TKeyAction::CancelOnTheFallbackPage, u"login", u"phone", {}},
    {"TheFallbackPagesCancelReturnsToTheCodeAskedFor",
     {u"confirmation_code_info"_s, u"79001234567"_s},
     TKeyAction::CancelOnTheFallbackPage,
     u"login",
     u"code",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, EnterAndCancel, testing::ValuesIn(kKeyRows), test_rows::TNameFrom<&TKeyRow::name>());

// --- The waiting screen ----------------------------------------------------------------------

TEST_F(EmbeddedLoginTest, WaitShowsWhatItWaitsFor)
{
  screen(u"wait"_s, {TVariant(u"altauth_wait"_s)});
  // The subtitle is the main screen's connection state.
  EXPECT_EQ(controls().join(u'\n').toStdString(),
            "form Please wait, offline\n"
            "label altauth_wait Finish signing in in your web browser.\n"
            "label connect offline\n"
            "button cancel Cancel\n"
            "button work_offline Work offline");
}

TEST_F(EmbeddedLoginTest, WaitSpeaksAtMostEveryThirtySeconds)
{
  TScreenReaderSpeech speech(*fPlatform);
  TLoginScreen* s = screen(u"wait"_s, {TVariant(u"altauth_wait"_s)});
  speech.Clear();
  QStringList spoken;
  // The web sign-in calls every 3 s; 61 s of calls.
  for (int second = 0; second <= 60; second += 3) {
    s->Call(u"announceInfo"_s, TVariantDynArray{TVariant(QString())});
    drain();
    for (const QString& text : speech.Heard())
      spoken << u"%1 %2"_s.arg(second).arg(text);
    speech.Clear();
    loop().advance(3000);
  }
  EXPECT_EQ(spoken.join(u'\n').toStdString(),
            "0 Waiting for you to sign in in your web browser\u2026\n"
            "30 Waiting for you to sign in in your web browser\u2026\n"
            "60 Waiting for you to sign in in your web browser\u2026");
}

TEST_F(EmbeddedLoginTest, WaitCancelLogsOut)
{
  screen(u"wait"_s);
  click(u"cancel"_s);
  EXPECT_EQ(calls(), QStringList{u"screen logout"_s});
}

// --- The updater screen ----------------------------------------------------------------------

TEST_F(EmbeddedLoginTest, UpdaterShowsTheVersionAndItsButtons)
{
  screen(u"updater"_s);
  EXPECT_EQ(controls().join(u'\n').toStdString(),
            "form Update available, offline\n"
            "label updater_info A new version of Vynd is ready to install. Update to keep playing online. Version: "
                + AppVersion.toStdString()
                + "\n"
                  "button update Update\n"
                  "button later Later");
}

// What the user or the service does on the updater screen.
enum class TUpdaterAction { Button, MenuItem, Data };

struct TUpdaterRow {
  const char* name;
  TUpdaterAction action;
  const char16_t* control;
  QStringList calls;
};
void PrintTo(const TUpdaterRow& row, std::ostream* out)
{
  *out << row.name;
}

// The updater screen, started with an update on offer; act() does what the row says.
class UpdaterTest : public EmbeddedLoginTest {
protected:
  void TearDown() override
  {
    Updater = TUpdater();
    EmbeddedLoginTest::TearDown();
  }
  TLoginScreen* updater()
  {
    TLoginScreen* s = screen(u"updater"_s);
    Updater = TUpdater{true, false, u"1.3.0.0"_s, u"https://example.invalid/setup"_s, 1};
    return s;
  }
  void act(TLoginScreen& s, const TUpdaterRow& row)
  {
    const QString name = QString::fromUtf16(row.control);
    switch (row.action) {
    case TUpdaterAction::Button: click(name); break;
    case TUpdaterAction::MenuItem: {
      TMenuItemList* items = s.ScreenMenu()->Items();
      TMenuItem* item = nullptr;
      for (int i = 0; i < items->Count(); ++i)
        if (items->Item(i)->Name() == name)
          item = dynamic_cast<TMenuItem*>(items->Item(i));
      ASSERT_NE(item, nullptr);
      item->QueueClick();
      drain();
      break;
    }
    case TUpdaterAction::Data:
      // Signed in and online: a reconnection restarts the network thread.
      Net.State = TXMPPReadyState::rsOnline;
      SignedIn = true;
      s.OnData(&s);
      drain();
      loop().advance(10000);
      drain();
      break;
    }
  }
};

class UpdaterRows : public UpdaterTest, public testing::WithParamInterface<TUpdaterRow> {};

TEST_P(UpdaterRows, MakesItsCall)
{
  TLoginScreen* s = updater();
  act(*s, GetParam());
  EXPECT_EQ(calls(), GetParam().calls);
}

const TUpdaterRow kUpdaterRows[] = {
    TUpdaterRow{"Update",
                TUpdaterAction::Button,
                u"update",
                {u"box Version 1.3.0.0 of the program is available. Install it through your system's "
                 u"package manager."_s,
                 u"screen close"_s}},
    TUpdaterRow{"Later", TUpdaterAction::Button, u"later", {u"screen close"_s}},
    TUpdaterRow{"Logout", TUpdaterAction::MenuItem, u"logout", {u"screen logout"_s}},
    TUpdaterRow{"Data",
                TUpdaterAction::Data,
                u"",
                {u"net clear friends"_s, u"net stop"_s, u"net create"_s, u"net account 79001234567 0"_s}}};

INSTANTIATE_TEST_SUITE_P(Actions,
                         UpdaterRows,
                         testing::ValuesIn(kUpdaterRows),
                         test_rows::TNameFrom<&TUpdaterRow::name>());

// --- Every text in each shipped language -----------------------------------------------------
// Each screen runs through its start parameters and the buttons and menu items that show a
// text, in English and in Russian; the fixture's tear-down finds no text shown by its key.

class LoginInLanguage : public TInLanguage<EmbeddedLoginTest, TLoginRow> {};

TEST_P(LoginInLanguage, ShowsEveryTextTranslated)
{
  TLoginScreen* s = screen(u"login"_s, variants(row().params));
  EXPECT_EQ(traced({u"error "_s}), QStringList());
  // The window's title is the translated one.
  EXPECT_EQ(controls().front().indexOf(u"login_title"_s), -1) << controls().front().toStdString();
  // An empty phone is announced instead of sent; one the screen came back with is sent.
  Window.Panels[1] = QString();
  const bool numberShown = !control(u"phone"_s)->text().isEmpty();
  click(u"sign_in"_s);
  EXPECT_EQ(Window.Panels[1].isEmpty(), numberShown);
  click(u"sign_in_vkid"_s);
  // The web screens, each left by its way back.
  for (const QString& button : {u"register"_s, u"forgot_password"_s, u"contact_us"_s, u"news"_s}) {
    click(button);
    EXPECT_NE(s->scriptName(), u"login"_s) << button.toStdString();
    click(u"back"_s);
    EXPECT_EQ(s->scriptName(), u"login"_s) << button.toStdString();
  }
  click(u"work_offline"_s);
  EXPECT_TRUE(offline());
  EXPECT_EQ(traced({u"error "_s}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Parameters,
                         LoginInLanguage,
                         testing::Combine(testing::ValuesIn(kLoginRows), testing::ValuesIn(kShippedLanguages)),
                         TCaseInLanguageName());

// The waiting screen's start parameters.
struct TWaitRow {
  const char* name;
  QStringList params;
};
void PrintTo(const TWaitRow& row, std::ostream* out)
{
  *out << row.name;
}

class WaitInLanguage : public TInLanguage<EmbeddedLoginTest, TWaitRow> {};

TEST_P(WaitInLanguage, ShowsEveryTextTranslated)
{
  TScreenReaderSpeech speech(*fPlatform);
  TLoginScreen* s = screen(u"wait"_s, variants(row().params));
  speech.Clear();
  // The web sign-in's call with no text of its own speaks what the screen waits for.
  s->Call(u"announceInfo"_s, TVariantDynArray{TVariant(QString())});
  drain();
  EXPECT_EQ(speech.Heard().size(), 1);
  click(u"work_offline"_s);
  click(u"cancel"_s);
  EXPECT_EQ(calls(), QStringList{u"screen logout"_s});
}

INSTANTIATE_TEST_SUITE_P(Parameters,
                         WaitInLanguage,
                         testing::Combine(testing::Values(TWaitRow{"None", {}},
                                                          TWaitRow{"AltAuthWait", {u"altauth_wait"_s}}),
                                          testing::ValuesIn(kShippedLanguages)),
                         TCaseInLanguageName());

class UpdaterInLanguage : public TInLanguage<UpdaterTest, TUpdaterRow> {};

TEST_P(UpdaterInLanguage, ShowsEveryTextTranslated)
{
  TLoginScreen* s = updater();
  act(*s, row());
  // As many calls as in English (a message box's text is the language's own).
  EXPECT_EQ(calls().size(), row().calls.size());
}

INSTANTIATE_TEST_SUITE_P(Actions,
                         UpdaterInLanguage,
                         testing::Combine(testing::ValuesIn(kUpdaterRows), testing::ValuesIn(kShippedLanguages)),
                         TCaseInLanguageName());

} // namespace
} // namespace screen_test
