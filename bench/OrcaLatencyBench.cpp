// How long a blind user waits to hear where a key went: from the key typed (xdotool) to Orca's
// first utterance at the speech server, on a private desktop with Orca running
// (tests/e2e/OrcaSession.h), for the program's offline screen (its first start, with the
// settings of tools/seed-first-start.sh and a development folder of kRows games, so that the
// screen holds its games list) beside plain Qt Widgets windows (OrcaAnchorWindow), all read
// by the same Orca in the same run: a bare window, and a QMainWindow, which Orca presents as a
// frame as it presents the program's windows (and, as in them, checks the frame at each focus
// change, which costs it a process start each time). Two keys: Tab to the next control, and Down to the next row
// of the games list beside a plain QTreeWidget. A third: Right on the sample board game ("Four in
// a row", opened from the games list against the lobby's bot) to the next square, beside Tab in
// the bare window. Each benchmark's time is the median of its keys
// (20; 3 in the smoke run). The window manager shows one window at a time: each benchmark
// first switches to its window.
#include "PairedBench.h"
#include "tests/CopyTree.h"
#include "tests/app/ChildProcess.h"
#include "tests/app/FirstStartSettings.h"
#include "tests/e2e/OrcaSession.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace orca_e2e;

namespace {

// The window titles.
const QString kAnchorTitle = u"Anchor"_s;
const QString kOfflineTitle = u"Offline"_s;
const QString kFrameTitle = u"Frame"_s;

// The rows of the games list, "dev01", "dev02", ..., and of the anchor's tree, "row01", "row02",
// ...: more than the Downs of one run. The list shows the games in the order of their folders'
// names (the rows come before the sample board game's folder); each row is told by the prefix
// its names share.
constexpr int kRows = 24;
const QString kRowPrefix = u"row"_s;
const QString kGameRowPrefix = u"dev"_s;

QString gameRowName(int row)
{
  return kGameRowPrefix + u"%1"_s.arg(row, 2, 10, QLatin1Char('0'));
}

// The sample board game, copied into the development folder under its own name (its fragments
// are found by it), which sorts after the rows, so that the games list opens at "dev01" and End
// reaches the game; its title, the lobby's start button with the local player and the bot, and
// its board's columns.
const QString kBoardFolder = u"fourinarow"_s;
const QString kBoardTitle = u"Four in a row"_s;
const QString kBoardStart = u"Start [2]"_s;
constexpr int kBoardColumns = 7;
// A square as the game captions it: its disc, column letter and row number ("empty, B 6").
const QRegularExpression kSquareCaption(u"(empty|red|yellow), [A-G] [1-6]"_s);
// How many Tabs from the start of the game may pass before Right reaches a square.
constexpr int kTabsToTheBoard = 8;

struct TDesktop {
  QTemporaryDir Folder;
  std::unique_ptr<TOrcaSession> Session;
  std::unique_ptr<TChildProcess> Anchor;
  std::unique_ptr<TChildProcess> Frame;
  std::unique_ptr<TChildProcess> Program;
};

TDesktop& desktop()
{
  static TDesktop d;
  return d;
}

[[noreturn]] void fail(const char* what)
{
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

// Waits until Orca has said something holding `text` since utterance `from`.
bool awaitSaid(size_t from, const QString& text)
{
  return desktop().Session->waitUntilHeard(
      [&](const std::vector<TUtterance>& heard) { return TOrcaSession::said(heard, from, u"orca"_s, text); });
}

// The environment of a program on the session's desktop, in the private home `home`.
QStringList environmentIn(const QString& home)
{
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* sub : {"home", "data", "cache", "run"})
    QDir(home).mkpath(QLatin1String(sub));
  QFile::setPermissions(home + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env.insert(u"HOME"_s, home + u"/home"_s);
  env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
  env.insert(u"XDG_CACHE_HOME"_s, home + u"/cache"_s);
  env.insert(u"XDG_RUNTIME_DIR"_s, home + u"/run"_s);
  const auto& session = desktop().Session->environment();
  for (auto it = session.begin(); it != session.end(); ++it)
    env.insert(it.key(), it.value());
  env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
  env.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
  env.insert(u"QT_XCB_GL_INTEGRATION"_s, u"none"_s);
  for (const QString& name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"AT_SPI_BUS_ADDRESS"_s})
    env.remove(name);
  return env.toStringList();
}

// Starts a program of the run: as it is, or under the command VYND_BENCH_ORCA_UNDER names with its
// arguments, blank-separated (bench/orca_latency_instructions.sh counts instructions under callgrind).
std::unique_ptr<TChildProcess>
startProgram(const QString& program, const QStringList& parameters, const QStringList& environment)
{
  const QStringList under = QString::fromLocal8Bit(qgetenv("VYND_BENCH_ORCA_UNDER")).split(u' ', Qt::SkipEmptyParts);
  if (under.isEmpty())
    return std::make_unique<TChildProcess>(program, parameters, environment);
  return std::make_unique<TChildProcess>(under.first(), under.mid(1) + QStringList{program} + parameters, environment);
}

// The session, the anchor window and the program on its offline screen, each read by Orca.
void startDesktop()
{
  TDesktop& d = desktop();
  if (!d.Folder.isValid())
    fail("no temporary folder");
  d.Session = std::make_unique<TOrcaSession>(d.Folder.path() + u"/orca"_s);
  if (!d.Session->ready())
    fail("the Orca session did not start");

  size_t from = d.Session->heard().size();
  d.Anchor = startProgram(
      QStringLiteral(VYND_ORCA_ANCHOR_WINDOW), QStringList{}, environmentIn(d.Folder.path() + u"/anchor"_s));
  if (!awaitSaid(from, kAnchorTitle))
    fail("Orca never read the anchor window");
  from = d.Session->heard().size();
  d.Frame = startProgram(
      QStringLiteral(VYND_ORCA_ANCHOR_WINDOW), QStringList{u"--frame"_s}, environmentIn(d.Folder.path() + u"/frame"_s));
  if (!awaitSaid(from, kFrameTitle))
    fail("Orca never read the anchor's main window");

  // The development folder: the checkout's dialogs, and kRows games of no content, each
  // titled by its folder's name.
  const QString games = d.Folder.path() + u"/games"_s;
  if (!QDir().mkpath(games + u"/rgam"_s)
      || !QFile::link(QStringLiteral(VYND_SOURCE_DIR "/content/games/dlgs"), games + u"/dlgs"_s))
    fail("the development folder could not be made");
  for (int row = 1; row <= kRows; ++row)
    if (!QDir().mkpath(games + u"/rgam/"_s + gameRowName(row)))
      fail("the development folder could not be made");
  // Copied, not linked: the program reads a game's files only where they really lie inside the
  // development folder.
  if (!copyFileTree(QStringLiteral(VYND_SOURCE_DIR "/content/games/rgam/fourinarow"),
                    games + u"/rgam/"_s + kBoardFolder))
    fail("the development folder could not be made");
  // The first start's settings, in the program's per-user data folder.
  if (!writeUserSettings(d.Folder.path() + u"/program/data"_s, firstStartSettings({}, games)))
    fail("the first start's settings could not be written");
  from = d.Session->heard().size();
  d.Program = startProgram(QStringLiteral(VYND_PROGRAM), QStringList{}, environmentIn(d.Folder.path() + u"/program"_s));
  if (!awaitSaid(from, kOfflineTitle))
    fail("Orca never read the program's offline screen");
}

// A window under measure: its title, the names of its controls in the order Tab reaches them
// (a list by what Orca says first of it: the program's by its current row, the tree by its
// role), where its focus is (the first when it opens; it stays
// when another window is active), where its list is in the cycle and the prefix of its rows.
struct TWindowUnderTest {
  QString Title;
  QStringList Cycle;
  qsizetype Position = 0;
  qsizetype List = 0;
  QString Row;
};

// The offline screen: the games list, the dialogs list (read at its row, the sample dialog),
// "go_online", "quit" (English texts).
TWindowUnderTest gProgram{kOfflineTitle, {kGameRowPrefix, u"Help"_s, u"Go online"_s, u"Quit"_s}, 0, 0, kGameRowPrefix};
TWindowUnderTest gAnchor{kAnchorTitle, {u"Name"_s, u"Start"_s, u"tree"_s}, 0, 2, kRowPrefix};
TWindowUnderTest gFrame{kFrameTitle, {u"Name"_s, u"Start"_s, u"tree"_s}, 0, 2, kRowPrefix};

// Skips the benchmark with `why`, and prints the last utterances Orca made for the reason.
void skip(benchmark::State& state, const char* why)
{
  const std::vector<TUtterance> heard = desktop().Session->heard();
  std::fprintf(stderr, "%s; last heard:\n", why);
  for (size_t u = heard.size() > 8 ? heard.size() - 8 : 0; u < heard.size(); ++u)
    std::fprintf(stderr, "  %s: %s\n", qPrintable(heard[u].Speaker), qPrintable(heard[u].Text));
  state.SkipWithError(why);
}

// Brings the window to the front, where Orca reads its focused control; false when it could not.
bool switchTo(const TWindowUnderTest& window)
{
  TOrcaSession& session = *desktop().Session;
  const size_t switched = session.heard().size();
  return session.activeWindowTitle() == window.Title
         || (session.activateWindow(window.Title) && awaitSaid(switched, window.Cycle[window.Position]));
}

// Types `key` and returns the time until Orca's first utterance after it, as soon as the speech
// server has written it; nothing when the key could not be typed or Orca said nothing.
std::optional<double> keyToUtterance(const QString& key)
{
  TOrcaSession& session = *desktop().Session;
  const size_t from = session.heard().size();
  const auto typed = std::chrono::steady_clock::now();
  if (!session.key(key))
    return std::nullopt;
  const bool spoken = session.waitUntilHeard([&](const std::vector<TUtterance>& heard) {
    for (size_t u = from; u < heard.size(); ++u)
      if (heard[u].Speaker == u"orca"_s && !heard[u].Text.startsWith(u'['))
        return true;
    return false;
  });
  if (!spoken)
    return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count();
}

double median(std::vector<double> times)
{
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// Switches to the window, then measures Tab to the first utterance Orca makes of it; before the
// next Tab, Orca has said the next control's name (the last of what it says of the control).
void tabToUtterance(benchmark::State& state, TWindowUnderTest& window)
{
  if (!switchTo(window)) {
    skip(state, "the window could not be switched to");
    return;
  }
  const int tabs = benchSmokeRun() ? 3 : 20;
  for (auto _ : state) {
    std::vector<double> times;
    // Each stop's own times too: a list's row costs Orca more than a button.
    std::vector<std::vector<double>> byStop(window.Cycle.size());
    for (int i = 0; i < tabs; ++i) {
      const size_t from = desktop().Session->heard().size();
      const std::optional<double> time = keyToUtterance(u"Tab"_s);
      window.Position = (window.Position + 1) % window.Cycle.size();
      if (!time || !awaitSaid(from, window.Cycle[window.Position])) {
        skip(state, "Orca did not read the next control after a Tab");
        return;
      }
      times.push_back(*time);
      byStop[window.Position].push_back(*time);
    }
    state.SetIterationTime(median(times));
    // The median of each stop, in milliseconds, among the counters (named "to_" and the stop).
    for (qsizetype stop = 0; stop < window.Cycle.size(); ++stop)
      if (!byStop[stop].empty())
        state.counters["to_" + window.Cycle[stop].toStdString()] = median(byStop[stop]) * 1000;
  }
}

// Switches to the window and Tabs to its list (at its first row), then measures Down to the
// first utterance Orca makes of the next row; before the next Down, Orca has said a row's
// name. Home takes the list back to its first row, untimed.
void downToUtterance(benchmark::State& state, TWindowUnderTest& window)
{
  TOrcaSession& session = *desktop().Session;
  if (!switchTo(window)) {
    skip(state, "the window could not be switched to");
    return;
  }
  while (window.Position != window.List) {
    const size_t from = session.heard().size();
    window.Position = (window.Position + 1) % window.Cycle.size();
    if (!session.key(u"Tab"_s) || !awaitSaid(from, window.Cycle[window.Position])) {
      skip(state, "Orca did not read the next control after a Tab");
      return;
    }
  }
  const int downs = benchSmokeRun() ? 3 : 20;
  static_assert(kRows > 20, "each Down moves to a row of its own");
  for (auto _ : state) {
    std::vector<double> times;
    for (int i = 0; i < downs; ++i) {
      const size_t from = session.heard().size();
      const std::optional<double> time = keyToUtterance(u"Down"_s);
      if (!time || !awaitSaid(from, window.Row)) {
        skip(state, "Orca did not read the next row after a Down");
        return;
      }
      times.push_back(*time);
    }
    const size_t from = session.heard().size();
    if (!session.key(u"Home"_s) || !awaitSaid(from, window.Row)) {
      skip(state, "Orca did not read the first row after Home");
      return;
    }
    state.SetIterationTime(median(times));
  }
}

// The sample board's window once the game runs, with the focus on a square; its title, where
// the focus stands, or why it could not be reached.
struct TBoardWindow {
  bool Tried = false;
  QString Title;
  int Column = 0;
  const char* Why = nullptr;
};
TBoardWindow gBoard;

// Waits until Orca has said a square's caption holding `column`'s letter since utterance `from`.
bool awaitSquare(size_t from, int column)
{
  const QString letter = u", "_s + QChar(u'A' + column) + u' ';
  return desktop().Session->waitUntilHeard([&](const std::vector<TUtterance>& heard) {
    for (size_t u = from; u < heard.size(); ++u)
      if (heard[u].Speaker == u"orca"_s && heard[u].Text.contains(kSquareCaption) && heard[u].Text.contains(letter))
        return true;
    return false;
  });
}

// Opens the sample board once, as a blind user does: in the offline screen's games list End to
// its row, Enter opens its room on the settings panel, Enter confirms them, Enter on the lobby's
// start button starts the game against the bot; Right on the board reads a square (Tab to the
// next control until it does), Home goes to the first column. Each step waits for what Orca (or the program's status line) says of it.
const char* openBoard()
{
  TOrcaSession& session = *desktop().Session;
  const auto pressAndHear = [&](const QString& key, const QString& speaker, const QString& text) {
    const size_t from = session.heard().size();
    return session.key(key) && session.waitUntilHeard([&](const std::vector<TUtterance>& heard) {
      return TOrcaSession::said(heard, from, speaker, text);
    });
  };
  if (!switchTo(gProgram))
    return "the offline screen could not be switched to";
  while (gProgram.Position != gProgram.List) {
    gProgram.Position = (gProgram.Position + 1) % gProgram.Cycle.size();
    if (!pressAndHear(u"Tab"_s, u"orca"_s, gProgram.Cycle[gProgram.Position]))
      return "Orca did not read the next control after a Tab";
  }
  if (!pressAndHear(u"End"_s, u"orca"_s, kBoardTitle))
    return "End in the games list did not reach the sample board's row";
  if (!pressAndHear(u"Return"_s, u"orca"_s, kBoardTitle))
    return "Enter on the sample board's row did not open its room";
  if (!pressAndHear(u"Return"_s, u"orca"_s, kBoardStart))
    return "Enter on the room's settings did not reach the lobby's start button";
  if (!pressAndHear(u"Return"_s, u"vynd"_s, u"move"_s))
    return "Enter on the lobby's start button did not start the game";
  gBoard.Title = session.activeWindowTitle();
  const auto squareSaid = [&](size_t from) {
    return session.waitUntilHeard(
        [&](const std::vector<TUtterance>& heard) {
          for (size_t u = from; u < heard.size(); ++u)
            if (heard[u].Speaker == u"orca"_s && heard[u].Text.contains(kSquareCaption))
              return true;
          return false;
        },
        kUtteranceTimeoutMs / 4);
  };
  // Right on the board (the panel itself or a square) reads a square; until one is read, Tab
  // goes on to the next control. Home then goes to the first column.
  for (int tab = 0;; ++tab) {
    if (tab == kTabsToTheBoard)
      return "no square of the board was read after Right, from the game's start or a Tab after it";
    const size_t from = session.heard().size();
    if (session.key(u"Right"_s) && squareSaid(from))
      break;
    if (!session.key(u"Tab"_s))
      return "Tab could not be typed";
  }
  if (const size_t from = session.heard().size(); !session.key(u"Home"_s) || !awaitSquare(from, 0))
    return "Home on the board did not read the first column's square";
  gBoard.Column = 0;
  return nullptr;
}

// Measures Right on the board to the first utterance Orca makes of the next square; before the
// next key, Orca has said the square's caption. At the last column Home takes the focus back to
// the first, untimed, so that every timed Right moves.
void rightOnTheBoard(benchmark::State& state)
{
  if (!gBoard.Tried) {
    gBoard.Tried = true;
    gBoard.Why = openBoard();
  }
  if (gBoard.Why) {
    skip(state, gBoard.Why);
    return;
  }
  TOrcaSession& session = *desktop().Session;
  const size_t switched = session.heard().size();
  if (session.activeWindowTitle() != gBoard.Title
      && !(session.activateWindow(gBoard.Title) && awaitSquare(switched, gBoard.Column))) {
    skip(state, "the board's window could not be switched to");
    return;
  }
  const int rights = benchSmokeRun() ? 3 : 20;
  for (auto _ : state) {
    std::vector<double> times;
    for (int i = 0; i < rights; ++i) {
      if (gBoard.Column + 1 == kBoardColumns) {
        const size_t from = session.heard().size();
        if (!session.key(u"Home"_s) || !awaitSquare(from, 0)) {
          skip(state, "Orca did not read the first column's square after Home");
          return;
        }
        gBoard.Column = 0;
      }
      const size_t from = session.heard().size();
      const std::optional<double> time = keyToUtterance(u"Right"_s);
      ++gBoard.Column;
      if (!time || !awaitSquare(from, gBoard.Column)) {
        skip(state, "Orca did not read the next square after a Right");
        return;
      }
      times.push_back(*time);
    }
    state.SetIterationTime(median(times));
  }
}

void BM_program(benchmark::State& state)
{
  tabToUtterance(state, gProgram);
}
void BM_anchor(benchmark::State& state)
{
  tabToUtterance(state, gAnchor);
}

void BM_programRow(benchmark::State& state)
{
  downToUtterance(state, gProgram);
}
void BM_anchorRow(benchmark::State& state)
{
  downToUtterance(state, gAnchor);
}
void BM_frame(benchmark::State& state)
{
  tabToUtterance(state, gFrame);
}
void BM_frameRow(benchmark::State& state)
{
  downToUtterance(state, gFrame);
}
void BM_programBoard(benchmark::State& state)
{
  rightOnTheBoard(state);
}

// Ours runs once for each anchor, beside it.
const TPair kPairs[] = {{"TabToUtterance", BM_program, BM_anchor, "plain_qt"},
                        {"TabToUtteranceInFrame", BM_program, BM_frame, "qt_main_window"},
                        {"DownToUtterance", BM_programRow, BM_anchorRow, "plain_qt"},
                        {"DownToUtteranceInFrame", BM_programRow, BM_frameRow, "qt_main_window"},
                        // Last: the board's room stays open.
                        {"RightOnTheBoard", BM_programBoard, BM_anchor, "plain_qt"}};

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  // One iteration is one median of Tabs, timed by hand.
  for (const TPair& pair : kPairs) {
    benchmark::RegisterBenchmark((std::string(pair.name) + "/ours").c_str(), pair.ours)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark((std::string(pair.name) + "/" + pair.anchorName).c_str(), pair.anchor)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  }
  startDesktop();
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(kPairs, "Key to Orca's utterance (median), ours / the anchor window:");
  benchmark::Shutdown();
  // The programs first, then the desktop they run on.
  desktop().Program.reset();
  desktop().Frame.reset();
  desktop().Anchor.reset();
  desktop().Session.reset();
  return 0;
}
