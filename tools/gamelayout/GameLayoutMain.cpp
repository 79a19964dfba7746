// The card-table layout driver: builds a standard card-table layout on the headless game room
// screen for a card configuration given on the command line and prints its panel tree (names,
// nesting and order, view modes, captions, focusable mode, flex settings, computed boxes) and
// the focused panel, as the layout tests dump it (tests/games/CardTableFixture.h).
//
//   vynd_gamelayout [--compact] [--seats N] [--me SEAT|-1] [--teams 1,2,1,2] [--individual]
//                   [--hands] [--hidden-deck] [--hidden-center] [--no-center] [--waiting]
//                   [--portrait]
//
// --me -1: the local user watches; --teams: each seat's team; --individual: teams keep their
// own panels; --hands: every hand is shown to everybody; --waiting: no game runs yet;
// --portrait: the screen is turned after the build.
#include "scripter/all/ScriptLibrary.h"
#include "tests/games/CardTableFixture.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace card_table_test;

// The harness of the layout tests, run once outside the test runner.
class TDriver : public CardTableFixture {
public:
  void TestBody() override {}
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  QStringList Run(const TTableSetup& aSetup, TStandardGameInterface aLayout, bool aPortrait)
  {
    TTurnableRoom& made = tableRoom(aSetup);
    made.buildStandardGameInterface(aLayout);
    if (aPortrait)
      made.Turn(TInterfaceOrientationMode::omPortrait);
    QStringList lines = Dump(true);
    lines << u"focus: "_s + Focused();
    return lines;
  }
};

// The seats' teams of "1,2,1,2"; empty when a part is not a number from 1.
QList<qint32> teamsOf(const char* aText)
{
  QList<qint32> teams;
  for (const QString& part : QString::fromUtf8(aText).split(u',')) {
    bool ok = false;
    const qint32 team = part.toInt(&ok);
    if (!ok || team < 1)
      return {};
    teams << team;
  }
  return teams;
}

int usage()
{
  std::fputs("usage: vynd_gamelayout [--compact] [--seats N] [--me SEAT|-1] [--teams 1,2,...] [--individual]\n"
             "                       [--hands] [--hidden-deck] [--hidden-center] [--no-center] [--waiting]\n"
             "                       [--portrait]\n",
             stderr);
  return 2;
}

// The seats a table may have: the game room's limit of players.
constexpr qint32 kMaxSeats = 32;

} // namespace

int main(int argc, char** argv)
{
  TTableSetup setup;
  TStandardGameInterface layout = TStandardGameInterface::sgiCardsDefault;
  bool portrait = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(arg, "--compact"))
      layout = TStandardGameInterface::sgiCardsCompact;
    else if (!std::strcmp(arg, "--seats") && hasValue)
      setup.Seats = QByteArray(argv[++i]).toInt();
    else if (!std::strcmp(arg, "--me") && hasValue)
      setup.Me = QByteArray(argv[++i]).toInt();
    else if (!std::strcmp(arg, "--teams") && hasValue) {
      setup.Teams = teamsOf(argv[++i]);
      if (setup.Teams.isEmpty())
        return usage();
    } else if (!std::strcmp(arg, "--individual"))
      setup.SharedTeams = false;
    else if (!std::strcmp(arg, "--hands"))
      setup.HandsVisible = true;
    else if (!std::strcmp(arg, "--hidden-deck"))
      setup.DeckVisible = false;
    else if (!std::strcmp(arg, "--hidden-center"))
      setup.CenterVisible = false;
    else if (!std::strcmp(arg, "--no-center"))
      setup.Center = false;
    else if (!std::strcmp(arg, "--waiting"))
      setup.Started = false;
    else if (!std::strcmp(arg, "--portrait"))
      portrait = true;
    else
      return usage();
  }
  if (setup.Seats < 1 || setup.Seats > kMaxSeats || setup.Me < -1 || setup.Me >= setup.Seats
      || (!setup.Teams.isEmpty() && setup.Teams.size() != setup.Seats))
    return usage();
  // The built-in library on the global engine, as the program and the test runner have it.
  RegisterScriptLibrary(*GetScriptGlobal());
  TDriver driver;
  driver.Start();
  const QStringList lines = driver.Run(setup, layout, portrait);
  driver.Stop();
  for (const QString& line : lines)
    std::printf("%s\n", line.toUtf8().constData());
  return 0;
}
