// Speed of building the game lobby beside filling a bare list view, in the same run, on the
// recording backend: nim21's managing development instance (the real game room screen on the
// game room screen tests' harness) with 200 candidates, the local user and 199 members of the
// room's control, three of them playing and the others ready to play (viewers).
//   build_200: the lobby built on the cleared screen (its toolbars and buttons, the list and its
//              menu, a row per candidate with the user as its object and the check box of his
//              role, the start button's recount); beside 200 rows with the same captions,
//              objects and check boxes added to a bare list view in the same screen.
// Clearing the screen after each iteration is not measured on either side. The users fill the
// smallest allowed player count already, so the build adds no bot rows; the recount writes the
// player count once, before the measured iterations. Goal: within 1.5x.
#include "bench/PairedBench.h"
#include "config/ConfigParam.h"
#include "core/VariantConvert.h"
#include "cross_controls/lists/ListView.h"
#include "scripter/all/ScriptLibrary.h"
#include "tests/games/GameRoomInterfFixture.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// Candidates in the lobby, the local user included, and how many of them play.
constexpr int kCandidates = 200;
constexpr int kPlaying = 3;
// The first member id past the harness's signed-in user.
constexpr quint32 kFirstMember = room_test::kMeId + 1;

// nim21's managing development instance with its members.
class TLobbyRoom : public game_interf_test::GameRoomInterfFixture {
public:
  void TestBody() override {}

  // Empty when the room is done with every member in it, else what went wrong.
  QString open()
  {
    SetUp();
    Room = openRoom(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
    if (!Room)
      return u"the room did not open"_s;
    game_room_test::TGameRoom::afford(*Room->User());
    confirmSettings(*Room);
    for (int k = 1; k < kCandidates; ++k) {
      auto made = std::make_unique<TUser>(false);
      const quint32 id = kFirstMember + quint32(k);
      made->SetID(id);
      made->SetName(u"Player %1"_s.arg(k));
      game_room_test::TGameRoom::afford(*made);
      TUser* u = Room->GameCtrl()->userConnect(QString::number(id), std::move(made), QString(), QString(), false);
      Users.push_back(u);
      game_room_test::setAsServer(
          *Room->GameRoom(),
          u"u__%1.player"_s.arg(id),
          TVariant(qint32(k < kPlaying ? TGameRoomInterf::kRolePlayer : TGameRoomInterf::kRoleViewer)));
    }
    drain();
    // The first build writes the player count; the measured ones find it written.
    Room->Clear();
    Room->buildLobby();
    drain();
    if (!Room->PlayerList() || Room->PlayerList()->Count() != kCandidates)
      return u"the lobby does not list every candidate"_s;
    Room->Clear();
    return {};
  }

  void close()
  {
    Room = nullptr;
    Users.clear();
    TearDown();
  }

  TGameRoomInterf* Room = nullptr;
  std::vector<TUser*> Users;
};

std::unique_ptr<TLobbyRoom>& current()
{
  static std::unique_ptr<TLobbyRoom> made;
  return made;
}

TLobbyRoom* room()
{
  if (!current()) {
    auto made = std::make_unique<TLobbyRoom>();
    if (const QString fault = made->open(); !fault.isEmpty()) {
      std::fprintf(stderr, "The lobby's room: %s\n", qPrintable(fault));
      made->close();
      return nullptr;
    }
    current() = std::move(made);
  }
  return current().get();
}

void closeRoom()
{
  if (current())
    current()->close();
  current().reset();
}

// Whether a side could not run as it should: the program then fails, so that its smoke run
// under CTest does too.
bool gFailed = false;

void fail(benchmark::State& aRun, const char* aWhy)
{
  gFailed = true;
  aRun.SkipWithError(aWhy);
}

// The measured work of each side, apart for bench/game_lobby_instructions.sh.
[[gnu::noinline]] void buildTheLobby(TGameRoomInterf& aScreen)
{
  aScreen.buildLobby();
}

[[gnu::noinline]] TListView*
fillABareList(TGameRoomInterf& aScreen, const QString& aMyCaption, const std::vector<TUser*>& aUsers)
{
  TListView* list = game_interf_test::addLobbyLikeList(aScreen);
  list->SetSelected(list->Add(TVariant(aMyCaption), aScreen.User()), true);
  for (std::size_t k = 0; k < aUsers.size(); ++k)
    list->SetSelected(list->Add(TVariant(aUsers[k]->Name()), aUsers[k]), int(k) + 1 < kPlaying);
  return list;
}

void oursBuild(benchmark::State& aRun)
{
  TLobbyRoom* lobby = room();
  if (!lobby) {
    fail(aRun, "the room did not open");
    return;
  }
  for (auto _ : aRun) {
    buildTheLobby(*lobby->Room);
    aRun.PauseTiming();
    const bool listed = lobby->Room->PlayerList() && lobby->Room->PlayerList()->Count() == kCandidates;
    lobby->Room->Clear();
    aRun.ResumeTiming();
    if (!listed) {
      fail(aRun, "the lobby does not list every candidate");
      return;
    }
  }
}

void bareList(benchmark::State& aRun)
{
  TLobbyRoom* lobby = room();
  if (!lobby) {
    fail(aRun, "the room did not open");
    return;
  }
  TGameRoomInterf& screen = *lobby->Room;
  const QString myCaption = screen.userDisplayName(screen.User());
  for (auto _ : aRun) {
    TListView* list = fillABareList(screen, myCaption, lobby->Users);
    aRun.PauseTiming();
    const bool listed = list->Count() == kCandidates;
    screen.Clear();
    aRun.ResumeTiming();
    if (!listed) {
      fail(aRun, "the bare list does not hold every row");
      return;
    }
  }
}

const TPair kPairs[] = {
    {"build_200", oursBuild, bareList, "bare_list"},
};

} // namespace

int main(int argc, char** argv)
{
  RegisterScriptLibrary(*GetScriptGlobal());
  const int result = runPairedBenchmarks(argc,
                                         argv,
                                         kPairs,
                                         benchmark::kMicrosecond,
                                         "Lobby of 200 candidates / bare list of 200 rows (goal: 1.5 or less):");
  closeRoom();
  return gFailed && result == 0 ? 1 : result;
}
