// What a blind user hears on arriving at each screen of the first start and the sign-in, read by
// Orca, in English and in Russian: the window's title, then the screen's message or
// introduction, then the focused control. Each row reaches its screen as a user would, and the
// ways there are the keys the screens must answer: Enter in the phone edit and in the code edit
// start a sign-in attempt, and the number typed is still in the phone edit after an attempt
// that failed. The service is a port on loopback that refuses every connection, or the scripted
// server refusing the login as the service does when it has sent a code.
#include "OrcaLoopbackService.h"
#include "OrcaProgram.h"

using namespace orca_e2e;

namespace {

// Where a row's program signs in.
enum class TService {
  None,     // offline play on: the first start of ./run.sh
  Refusing, // every connection refused
  CodeSent, // the scripted server: the first attempt refused with "not-authorized", then gone
};

// A step of a row: a key typed (empty: none), or a text typed ("type:" and the text, the phone
// number when none); then what `speaker` must say (a language key; "#" and a literal; "%s" in a
// text stands for the typed phone number), awaited within the step. A text typed is followed
// by Shift+Tab and Tab, which read the edit again with what it holds: Orca hears of the last
// character typed after the next key, which it takes for the cause of the insertion when that
// key is Enter (and then speaks the character); awaiting a move of the focus first makes sure
// it has handled the typing.
struct TStep {
  const char* Key;
  const char* Speaker;
  const char* Heard;
};

struct TArrivalRow {
  const char* name;
  TService Service;
  std::vector<TStep> Steps;
};

void PrintTo(const TArrivalRow& row, std::ostream* out)
{
  *out << row.name;
}

const TArrivalRow kArrivalRows[] = {
    // The offline screen: its title, its introduction, then the games list, the first
    // control, on the sample game's row.
    {"OfflineFirstStart",
     TService::None,
     {{"", "orca", "offline_title"}, {"", "orca", "offline_info"}, {"", "orca", "games"}, {"", "orca", "game_row"}}},
    // The help dialog, from its row after the games list: its title and its first topic;
    // Escape goes back to the row, and Shift+Tab to the games list.
    {"HelpDialog",
     TService::None,
     {{"", "orca", "game_row"},
      {"Tab", "orca", "help_row"},
      {"Return", "orca", "help_title"},
      {"", "orca", "help_moving"},
      {"Escape", "orca", "help_row"},
      {"shift+Tab", "orca", "game_row"}}},
    // The sign-in screen from the offline screen: its title and the phone edit; Enter in the
    // empty edit says what is missing, as the button does.
    {"SignIn",
     TService::None,
     {{"", "orca", "game_row"},
      {"Tab", "orca", "help_row"},
      {"Tab", "orca", "go_online"},
      {"space", "orca", "login_title"},
      {"", "orca", "phone"},
      {"Return", "vynd", "phone_required"}}},
    // Enter in the phone edit signs in; the connection fails: the screen comes back with its
    // message, read after the title, and the number typed is still in the edit.
    {"SignInAfterErrorConnection",
     TService::Refusing,
     {{"", "orca", "login_title"},
      {"", "orca", "phone"},
      {"type:", "", ""},
      {"shift+Tab", "orca", "quit"},
      {"Tab", "orca", "#%s"},
      {"Return", "orca", "error_connection"},
      {"", "orca", "phone"},
      {"", "orca", "#%s"}}},
    // The service sent a code: the screen says so after its title and opens on the code edit.
    // Enter in the code edit signs in again (the service is gone by then: the connection error
    // follows, with the number still typed).
    {"SignInAfterConfirmationCode",
     TService::CodeSent,
     {{"", "orca", "login_title"},
      {"", "orca", "phone"},
      {"type:", "", ""},
      {"shift+Tab", "orca", "quit"},
      {"Tab", "orca", "#%s"},
      {"Return", "orca", "confirmation_code_info"},
      {"", "orca", "code"},
      {"type:4321", "", ""},
      {"shift+Tab", "orca", "#%s"},
      {"Tab", "orca", "#4321"},
      {"Return", "orca", "error_connection"},
      {"", "orca", "#%s"}}},
};

class OrcaHearsTheArrival : public OrcaProgram,
                            public ::testing::WithParamInterface<std::tuple<TArrivalRow, screen_test::TLanguageRow>> {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(startSession(QString::fromUtf16(std::get<1>(GetParam()).code)));
    switch (row().Service) {
    case TService::None: ASSERT_TRUE(writeSettings()); break;
    case TService::Refusing:
      ASSERT_NE(fService.refusedPort(), 0);
      ASSERT_TRUE(writeSettings(fService.settings()));
      break;
    case TService::CodeSent: {
      ASSERT_NE(fService.refusedPort(), 0);
      const quint16 port = fService.startScripted(TLoopbackService::refusingSignIn());
      ASSERT_NE(port, 0) << "the scripted server did not start";
      ASSERT_TRUE(writeSettings(fService.settings(port)));
      break;
    }
    }
  }
  const TArrivalRow& row() const { return std::get<0>(GetParam()); }

  // What a step must make heard, in the row's language.
  QString heard(const char* what) const
  {
    const QString text = what[0] == '#' ? QString::fromUtf8(what + 1) : (*fTexts)[QString::fromLatin1(what)];
    return QString(text).replace(u"%s"_s, kTypedPhone);
  }

  TLoopbackService fService;
};

TEST_P(OrcaHearsTheArrival, TitleMessageAndFocusedControl)
{
  ASSERT_NO_FATAL_FAILURE(startProgram());
  for (const TStep& step : row().Steps) {
    const QString key = QString::fromLatin1(step.Key);
    if (key.startsWith(u"type:"_s)) {
      const QString typed = key.mid(5);
      ASSERT_TRUE(fScenario->type(typed.isEmpty() ? kTypedPhone : typed));
      continue;
    }
    const QString speaker = QString::fromLatin1(step.Speaker);
    if (key.isEmpty())
      ASSERT_TRUE(fScenario->awaitSaid(speaker, heard(step.Heard)));
    else
      ASSERT_TRUE(fScenario->press(key, speaker, heard(step.Heard)));
  }
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  checkTranscript(u"arrival-"_s + QString::fromLatin1(row().name));
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         OrcaHearsTheArrival,
                         ::testing::Combine(::testing::ValuesIn(kArrivalRows),
                                            ::testing::ValuesIn(screen_test::kShippedLanguages)),
                         screen_test::TCaseInLanguageName());

} // namespace
