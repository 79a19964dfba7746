// The sample board game "Four in a row" end to end on the headless backend, in one process and
// with no network: the development room "@fourinarow" served in-process as the offline screen
// opens it (the sample games as the development folder), the scripts' generator seeded and the
// virtual clock. Against the bot, the local player walks the board by arrow keys and drops with
// Enter; the bot moves on the room's bot timer; what the screen reader is given to speak is the
// game's transcript, compared with a golden file for the seed (on a difference the transcript
// is written to the build folder). With a client connected through the development menu, a client's drop reaches the
// managing instance, and a disc its script writes where no drop may land is refused there.
#include "tests/games/e2e/SampleGameFixture.h"

#include "core/ObjectValue.h"
#include "cross_controls/forms/ControlTimer.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExItem.h"
#include "games/boards/BoardExPanel.h"
#include "games/boards/Square.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "scripter/ScriptEngine.h"
#include "scripter/lib/ScriptRandom.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace fourinarow_test {
namespace {

using namespace Qt::StringLiterals;
using game_start_test::TStartRoom;

constexpr quint32 kSeed = 81;
constexpr qint32 kCols = 7;
constexpr qint32 kRows = 6;
// The disc field is the board word's two low bits.
constexpr qint64 kDiscMask = 3;
// The bot's move waits for the next tick of the room's bot timer.
constexpr qint64 kBotTickMs = 3000;
// Column D, where the local player's first disc goes.
constexpr qint32 kFirstColumn = 3;

// The discs of a board, column x and row y (row 0 the top).
using TDiscs = std::array<std::array<qint64, kRows>, kCols>;

// The test's own check of four in a row: the disc (1 or 2) that has one, or 0.
qint64 fourInARow(const TDiscs& aDiscs)
{
  static constexpr std::array<std::array<qint32, 2>, 4> kSteps = {{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
  for (qint32 x = 0; x < kCols; ++x)
    for (qint32 y = 0; y < kRows; ++y)
      for (const auto& step : kSteps) {
        const qint64 disc = aDiscs[x][y];
        qint32 n = 1;
        while (disc != 0 && n < 4) {
          const qint32 nx = x + step[0] * n;
          const qint32 ny = y + step[1] * n;
          if (nx < 0 || nx >= kCols || ny < 0 || ny >= kRows || aDiscs[nx][ny] != disc)
            break;
          ++n;
        }
        if (n == 4)
          return disc;
      }
  return 0;
}

class FourInARow : public sample_game_test::SampleGameFixture {
protected:
  void SetUp() override
  {
    SampleGameFixture::SetUp();
    static const bool registered = [] {
      RegisterBoardExDataScripts(GetScriptGlobal());
      RegisterBoardExPanelScripts(GetScriptGlobal());
      TBoardExPanel::RegisterControlClass();
      return true;
    }();
    (void)registered;
    // The real board data in place of the harness's fake, for this test.
    RegisterBoardExDataMaker();
    openSample(u"fourinarow"_s, kSeed);
  }

  static TBoardExDataItem* boardOf(TGameRoomInterf& aRoom)
  {
    return dynamic_cast<TBoardExDataItem*>(game_room_test::paramAt(*aRoom.Room(), u"c__.board"_s)->Obj());
  }
  static TDiscs discsOf(TGameRoomInterf& aRoom)
  {
    TDiscs discs{};
    const QList<qint64> words = boardOf(aRoom)->PublicWords();
    EXPECT_EQ(words.size(), kCols * kRows);
    for (qint32 i = 0; i < words.size() && i < kCols * kRows; ++i)
      discs[i % kCols][i / kCols] = words[i] & kDiscMask;
    return discs;
  }
  static qint32 discCount(const TDiscs& aDiscs)
  {
    qint32 n = 0;
    for (const auto& column : aDiscs)
      for (const qint64 disc : column)
        n += disc != 0 ? 1 : 0;
    return n;
  }
  // Gravity: no disc stands above an empty square.
  static void obeysGravity(const TDiscs& aDiscs)
  {
    for (qint32 x = 0; x < kCols; ++x)
      for (qint32 y = 0; y + 1 < kRows; ++y)
        EXPECT_FALSE(aDiscs[x][y] != 0 && aDiscs[x][y + 1] == 0) << "a disc floats at column " << x << " row " << y;
  }
  // The row a disc dropped into column x lands on, or -1.
  static qint32 landingRow(const TDiscs& aDiscs, qint32 aColumn)
  {
    for (qint32 y = kRows - 1; y >= 0; --y)
      if (aDiscs[aColumn][y] == 0)
        return y;
    return -1;
  }

  // The square whose control has the focus, or nullptr.
  TSquare* focusedSquare(TGameRoomInterf& aRoom)
  {
    TBoardExDataItem* board = boardOf(aRoom);
    for (qint32 x = 0; x < kCols; ++x)
      for (qint32 y = 0; y < kRows; ++y)
        if (auto* control = dynamic_cast<TBoardExItem*>(board->get(x, y)->item());
            control && fPlatform->focusedControl() == control->Obj())
          return board->get(x, y);
    return nullptr;
  }
  // The local player's drop by keys: Right or Left along the focused row to the column, Enter.
  void dropByKeys(TGameRoomInterf& aRoom, qint32 aColumn)
  {
    TSquare* square = focusedSquare(aRoom);
    ASSERT_NE(square, nullptr) << "no square has the focus";
    while (square->X() != aColumn) {
      key(square->X() < aColumn ? kVkRight : kVkLeft);
      TSquare* next = focusedSquare(aRoom);
      ASSERT_NE(next, nullptr);
      ASSERT_NE(next->X(), square->X()) << "the arrow did not move";
      square = next;
    }
    key(kVkReturn);
  }
};

// The test's own column for the local player: on top of the bot's last disc while that column
// is open (which stops a line growing upwards), else the next open column to the right.
qint32 nextColumn(const TDiscs& aDiscs, qint32 aBotColumn)
{
  for (qint32 i = 0; i < kCols; ++i) {
    const qint32 column = (aBotColumn + i) % kCols;
    if (aDiscs[column][0] == 0)
      return column;
  }
  return -1;
}

TEST_F(FourInARow, AWholeGameAgainstTheBotByKeys)
{
  // 1. The room's own lobby: the local user and a bot; Start.
  TStartRoom* room = startAgainstBot(u"fourinarow"_s);
  ASSERT_NE(room, nullptr);
  TBoardExDataItem* board = boardOf(*room);
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->numCols(), kCols);
  ASSERT_EQ(board->numRows(), kRows);
  EXPECT_EQ(discCount(discsOf(*room)), 0);

  // 2. The first drop: the top left square takes the focus, Right three times to column D,
  //    Enter; the red disc lands at the bottom and is spoken.
  ASSERT_EQ(varToInt64(value(*room, u"c__.activeplayer"_s)), room->myPlayer()->realIndex() + 1);
  auto* corner = dynamic_cast<TBoardExItem*>(board->get(0, 0)->item());
  ASSERT_NE(corner, nullptr) << "the board has no panel";
  corner->setFocus();
  drain();
  heard(u"focus"_s);
  dropByKeys(*room, kFirstColumn);
  heard(u"drop D"_s);
  TDiscs discs = discsOf(*room);
  EXPECT_EQ(discs[kFirstColumn][kRows - 1], 1);
  EXPECT_EQ(discCount(discs), 1);
  EXPECT_TRUE(fTranscript.join(u'\n').contains(u"red, D 1"_s)) << fTranscript.join(u'\n').toStdString();

  // 3. On to the end: the bot on its timer, the local player in the test's own columns. After
  //    every drop the board obeys gravity and holds one disc more.
  qint32 last = kFirstColumn;
  qint32 botColumn = kFirstColumn;
  while (room->GameRoom()->isStart() && !room->GameRoom()->isOver()) {
    const qint32 before = discCount(discs);
    ASSERT_LT(before, kCols * kRows);
    if (varToInt64(value(*room, u"c__.activeplayer"_s)) == room->myPlayer()->realIndex() + 1) {
      last = nextColumn(discs, botColumn);
      ASSERT_GE(last, 0);
      const qint32 row = landingRow(discs, last);
      dropByKeys(*room, last);
      heard(u"drop "_s + QChar(u'A' + last));
      discs = discsOf(*room);
      EXPECT_EQ(discs[last][row], 1) << "the disc did not land on the lowest empty square";
    } else {
      ASSERT_NE(room->BotTimer(), nullptr);
      EXPECT_TRUE(room->BotTimer()->Running());
      loop().advance(kBotTickMs);
      drain();
      flush();
      heard(u"bot"_s);
      const TDiscs after = discsOf(*room);
      for (qint32 x = 0; x < kCols; ++x)
        if (after[x] != discs[x])
          botColumn = x;
      discs = after;
    }
    obeysGravity(discs);
    ASSERT_EQ(discCount(discs), before + 1) << fTranscript.join(u'\n').toStdString();
    if (HasFatalFailure())
      return;
  }

  // 4. The announced result is the test's own check of the final board.
  ASSERT_TRUE(room->GameRoom()->isOver());
  heard(u"over"_s);
  const qint64 winner = fourInARow(discs);
  EXPECT_EQ(winner == 0, discCount(discs) == kCols * kRows);
  // Each outcome's words, as the status line gives them; the bot's seat may have lost its name
  // by then, and its colour is said instead.
  const QString said = fTranscript.join(u'\n');
  const auto sayOf = [&](const QString& aKey, const QString& aArg = QString()) {
    return room->LangGet(aKey).replace(u"%s"_s, aArg);
  };
  const QStringList mine = {sayOf(u"fir_won_mine"_s)};
  const QStringList bots = {sayOf(u"fir_won_disc"_s, room->LangGet(u"fir_yellow"_s)),
                            sayOf(u"fir_won"_s, room->GameRoom()->pGetPlayer(1)->Name())};
  const QStringList draw = {sayOf(u"fir_draw"_s)};
  const auto heardAny = [&](const QStringList& aTexts) {
    return std::any_of(aTexts.begin(), aTexts.end(), [&](const QString& text) { return said.contains(text); });
  };
  EXPECT_EQ(heardAny(mine), winner == 1) << said.toStdString();
  EXPECT_EQ(heardAny(bots), winner == 2) << said.toStdString();
  EXPECT_EQ(heardAny(draw), winner == 0) << said.toStdString();
  EXPECT_EQ(room->myPlayer()->isWinner(), winner == 1);

  // 5. The transcript of the seed.
  EXPECT_TRUE(transcriptMatches(u"tests/games/e2e/fourinarow/fourinarow-seed81.txt"_s));
}

// Two instances through the development harness: the manager (red) and a client (yellow) in one
// process. A disc the client's script writes out of turn, or above an empty square, is refused
// by the client's own move query: its board is put back, the refusal is said, and the managing
// instance sees no change. The client's drop by keys reaches the managing instance, and both
// boards show it at the bottom of its column.
TEST_F(FourInARow, AClientsDropReachesBothBoardsAndAWrongOneIsRefusedAtHome)
{
  // 1. The managing instance, its client, and a game of the two started from the client.
  TStartRoom* managingRoom = nullptr;
  TStartRoom* client = nullptr;
  ASSERT_NO_FATAL_FAILURE(startTwoInstances(u"fourinarow"_s, TFirstSeat::Managing, managingRoom, client));
  ASSERT_EQ(varToInt64(value(*managingRoom, u"c__.activeplayer"_s)), managingRoom->myPlayer()->realIndex() + 1);
  const TDiscs empty{};
  const auto refusedAtHome = [&](qint32 aX, qint32 aY, const QString& aReasonKey) {
    const qint64 id = varToInt64(value(*managingRoom, u"c__.id"_s));
    const TDiscs before = discsOf(*managingRoom);
    const qsizetype errors = sounds().count(u"sound error.ogg"_s);
    fSpeech->Clear();
    client->Scripter()->Call(u"firDropAt"_s, {TVariant(aX), TVariant(aY)});
    drain();
    flush();
    heard(u"refused"_s);
    EXPECT_EQ(discsOf(*client), before) << "the client's board was not put back";
    EXPECT_EQ(discsOf(*managingRoom), before) << "the managing instance took the disc";
    EXPECT_EQ(varToInt64(value(*managingRoom, u"c__.id"_s)), id) << "a change was sent";
    // The refusal of a judged change: the error sound with the move query's reason.
    EXPECT_EQ(sounds().count(u"sound error.ogg"_s), errors + 1);
    EXPECT_TRUE(fTranscript.join(u'\n').contains(client->LangGet(aReasonKey))) << fTranscript.join(u'\n').toStdString();
  };

  // 2. Out of turn: the client's script writes its disc on the bottom of column D.
  refusedAtHome(kFirstColumn, kRows - 1, u"fir_not_your_turn"_s);

  // 3. The manager drops on column D by Enter on its top square.
  auto* top = dynamic_cast<TBoardExItem*>(boardOf(*managingRoom)->get(kFirstColumn, 0)->item());
  ASSERT_NE(top, nullptr);
  top->setFocus();
  drain();
  key(kVkReturn);
  TDiscs discs = empty;
  discs[kFirstColumn][kRows - 1] = 1;
  EXPECT_EQ(discsOf(*managingRoom), discs);
  EXPECT_EQ(discsOf(*client), discs);
  ASSERT_EQ(varToInt64(value(*client, u"c__.activeplayer"_s)), client->myPlayer()->realIndex() + 1);

  // 4. The client's turn: a disc above an empty square (column A, third row) is refused.
  refusedAtHome(0, kRows - 3, u"fir_bad_drop"_s);

  // 5. The client's drop by keys: Enter on the top square of column E lands at its bottom, on
  //    both boards, and the turn goes back to the manager.
  auto* clientTop = dynamic_cast<TBoardExItem*>(boardOf(*client)->get(kFirstColumn + 1, 0)->item());
  ASSERT_NE(clientTop, nullptr);
  clientTop->setFocus();
  drain();
  key(kVkReturn);
  discs[kFirstColumn + 1][kRows - 1] = 2;
  EXPECT_EQ(discsOf(*client), discs);
  EXPECT_EQ(discsOf(*managingRoom), discs);
  EXPECT_EQ(varToInt64(value(*managingRoom, u"c__.activeplayer"_s)), managingRoom->myPlayer()->realIndex() + 1);
}

} // namespace
} // namespace fourinarow_test
