// Complete games in a development room of nim21, end to end on the headless backend: the
// managing instance of "@nim21" opened as the offline screen opens it (the sample games as the
// development folder) and one client connected through its development menu, in one process,
// with the scripts' generator seeded and the virtual clock. Three seats: the two humans and a
// bot, which the serving screen's bot timer drives every 3000 ms. Four games are played in the
// one room; what the screen reader is given to speak is read from the headless speech output.
#include "tests/games/GameStartFixture.h"
#include "tests/screens/base/ScreenReaderSpeech.h"

#include "cross_controls/forms/MirvoForm.h"
#include "cross_controls/leaves/Button.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "rooms/RoomForms.h"
#include "scripter/lib/ScriptRandom.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace game_dev_e2e_test {
namespace {

using namespace Qt::StringLiterals;
using game_start_test::TStartRoom;

// The longest game of nim21 takes 21 moves; every round of the loop makes one at most.
constexpr int kMaxRounds = 64;
// Longer than the speech delays of the time-out announcement (800 ms) and the hurry alert
// (150 ms): what they say has reached the screen reader.
constexpr int kSpeechWaitMs = 1000;
// The seed of the bot's takes.
constexpr quint32 kSeed = 72;

class DevRoomGames : public game_start_test::GameStartFixture {
protected:
  void SetUp() override
  {
    GameStartFixture::SetUp();
    TScriptRandom::Seed(kSeed);
  }

  // The managing instance and its client connected through the development menu.
  bool openRoom()
  {
    fManaging = managing();
    if (!fManaging)
      return false;
    fClient = connectClient(*fManaging);
    return fClient != nullptr;
  }

  // A game of the three seats started through the client's development menu.
  bool startThree()
  {
    fManaging->putRows({{fManaging->User(), true}, {fClient->User(), true}, {nullptr, true}});
    auto* dev = dynamic_cast<TGameRoomDev*>(fClient->RoomDev());
    if (!dev)
      return false;
    dev->StartClick(nullptr);
    drain();
    flush();
    return fManaging->GameRoom()->isStart() && fClient->GameRoom()->isStart();
  }

  // The manager who played is offered "play_again" on his status button, with the focus;
  // clicking it takes him back to the lobby for the next game.
  void playAgain()
  {
    ASSERT_EQ(fManaging->statusButtonText(), fManaging->LangGet(u"play_again"_s));
    auto* form = dynamic_cast<TGameRoomForm*>(fManaging->ScreenForm());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->StatusButton().hasFocus());
    static_cast<THeadlessNativeControl&>(form->StatusButton()).nativeClick();
    drain();
    flush();
    EXPECT_FALSE(fManaging->GameRoom()->isStart());
  }

  // The screen whose take button n is enabled (the local player's turn), or nullptr.
  TStartRoom* mover(int aTake)
  {
    for (TStartRoom* screen : {fManaging, fClient}) {
      TControl* take = screen->Find(u"take_"_s + QString::number(aTake));
      if (take && take->Enabled())
        return screen;
    }
    return nullptr;
  }

  static qint64 custom(TGameRoomInterf& aRoom, const QString& aName)
  {
    return varToInt64(value(aRoom, u"c__."_s + aName));
  }

  // The game-over sound a screen's local player should hear: the winner "games/win.ogg",
  // anyone else who played "games/loss.ogg".
  static QString expectedOverSound(TGameRoomInterf& aRoom)
  {
    const TPlayer* me = aRoom.myPlayer();
    return me && me->isWinner() ? u"sound games/win.ogg"_s : u"sound games/loss.ogg"_s;
  }
  static QStringList overSounds() { return sounds().filter(QRegularExpression(u"games/(win|loss|over)\\.ogg"_s)); }

  static bool isOpen(TGuiInterf* aScreen) { return InterfaceList->IndexOfObject(aScreen) >= 0; }

  // The bytes of the managing instance's game log, the one game log file of the log folder
  // (beside the application log).
  static QByteArray logBytes()
  {
    const QDir folder(Dirs.Log);
    const QStringList names = folder.entryList({u"rgam_*.log"_s}, QDir::Files);
    EXPECT_EQ(names.size(), 1) << names.join(u' ').toStdString();
    QFile file(names.isEmpty() ? QString() : folder.filePath(names.first()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
  }

  void playToTheEnd();
  void sleepUntilDefeated();
  void agreeToADraw();
  void closeTwice();

  TStartRoom* fManaging = nullptr;
  TStartRoom* fClient = nullptr;
};

// The game runs to its end through the take buttons (the humans take one stick each turn,
// the most careful play) and the serving screen's bot ticks: after every step the two screens
// hold the same counter and heap, and at the end each plays its own game-over sound.
void DevRoomGames::playToTheEnd()
{
  screen_fakes::trace().clear();
  qint64 heap = custom(*fManaging, u"heap"_s);
  ASSERT_EQ(heap, 21);
  int rounds = 0;
  while (fManaging->GameRoom()->isStart() && rounds++ < kMaxRounds) {
    if (TStartRoom* screen = mover(1)) {
      auto* take = dynamic_cast<TButton*>(screen->Find(u"take_1"_s));
      ASSERT_NE(take, nullptr);
      take->Click();
      drain();
      flush();
    } else {
      // The bot's turn: its take waits for the next tick of the serving screen's bot timer.
      loop().advance(3000);
      drain();
      flush();
    }
    SCOPED_TRACE(rounds);
    EXPECT_EQ(custom(*fClient, u"id"_s), custom(*fManaging, u"id"_s));
    EXPECT_EQ(custom(*fClient, u"heap"_s), custom(*fManaging, u"heap"_s));
    EXPECT_LE(custom(*fManaging, u"heap"_s), heap);
    heap = custom(*fManaging, u"heap"_s);
  }
  ASSERT_FALSE(fManaging->GameRoom()->isStart());
  EXPECT_FALSE(fClient->GameRoom()->isStart());
  EXPECT_EQ(heap, 0);
  QStringList heard = overSounds();
  QStringList expected{expectedOverSound(*fManaging), expectedOverSound(*fClient)};
  heard.sort();
  expected.sort();
  EXPECT_EQ(heard, expected);
}

// A sleeping client: the manager takes and the client does not. After nim21's 30 s the manager
// hears the time-out sound and is offered "hurry"; every "wake" costs the client a hurry, and
// the last offer, "defeat", makes the client lose while the others win.
void DevRoomGames::sleepUntilDefeated()
{
  auto* take = dynamic_cast<TButton*>(fManaging->Find(u"take_1"_s));
  ASSERT_NE(take, nullptr);
  ASSERT_TRUE(take->Enabled());
  take->Click();
  drain();
  flush();
  ASSERT_EQ(mover(1), fClient);
  const QString hurry = fManaging->LangGet(u"hurry"_s);
  const QString defeat = fManaging->LangGet(u"defeat"_s);
  const TPlayer* late = fManaging->GameRoom()->PlayerByID(fClient->User()->ID());
  ASSERT_NE(late, nullptr);
  // What the screen reader is given to speak, from both screens of this process.
  screen_test::TScreenReaderSpeech speech(*fPlatform);
  const QString lateText = fClient->User()->Name() + u" is taking too long to move"_s;
  const QString alert = fClient->LangGet(u"hurry_alert"_s);
  const auto spoken = [&speech](const QString& aStart) {
    return !speech.Heard().filter(QRegularExpression(u"^"_s + QRegularExpression::escape(aStart))).isEmpty();
  };
  QStringList offers;
  QList<qint32> hurries{late->hurriesLeft()};
  int wakes = 0;
  while (fManaging->GameRoom()->isStart() && wakes < 8) {
    screen_fakes::trace().clear();
    speech.Clear();
    loop().advance(30000);
    drain();
    flush();
    loop().advance(kSpeechWaitMs);
    SCOPED_TRACE(wakes);
    EXPECT_TRUE(sounds().contains(u"sound games/timeout.ogg"_s));
    // The manager hears who is late, first as "user_timeout"; the client hears nothing of it.
    if (wakes == 0) {
      EXPECT_TRUE(spoken(lateText)) << speech.Heard().join(u" | "_s).toStdString();
      EXPECT_EQ(fManaging->GetstatusBar(), lateText);
      EXPECT_NE(fClient->GetstatusBar(), lateText);
    }
    const QString offer = fManaging->statusButtonText();
    ASSERT_TRUE(offer == hurry || offer == defeat) << offer.toStdString();
    offers << offer;
    speech.Clear();
    fManaging->sendWake(nullptr);
    drain();
    flush();
    loop().advance(kSpeechWaitMs);
    if (fManaging->GameRoom()->isStart()) {
      hurries << late->hurriesLeft();
      // The wake that costs a hurry alerts the client on his screen.
      EXPECT_TRUE(spoken(alert)) << speech.Heard().join(u" | "_s).toStdString();
      EXPECT_TRUE(fClient->GetstatusBar().startsWith(alert)) << fClient->GetstatusBar().toStdString();
    }
    ++wakes;
    if (offer == defeat)
      break;
  }
  // Each wake costs a hurry; "hurry" is offered while more than one is left, then "defeat".
  ASSERT_FALSE(offers.isEmpty());
  EXPECT_EQ(offers.last(), defeat);
  EXPECT_EQ(offers.count(defeat), 1);
  for (qsizetype i = 1; i < hurries.size(); ++i)
    EXPECT_EQ(hurries[i], hurries[i - 1] - 1) << i;
  EXPECT_FALSE(fManaging->GameRoom()->isStart());
  EXPECT_FALSE(fClient->GameRoom()->isStart());
  const TPlayer* sleeper = fClient->myPlayer();
  ASSERT_NE(sleeper, nullptr);
  EXPECT_TRUE(sleeper->isLoser());
}

// A draw agreed by the two humans (each offers it as the draw item's handler does, the script's
// way without a sender): the game ends on both screens, and both hear "games/over.ogg".
void DevRoomGames::agreeToADraw()
{
  screen_fakes::trace().clear();
  fManaging->offerDraw(nullptr);
  drain();
  flush();
  ASSERT_TRUE(fManaging->GameRoom()->isStart());
  fClient->offerDraw(nullptr);
  drain();
  flush();
  EXPECT_FALSE(fManaging->GameRoom()->isStart());
  EXPECT_FALSE(fClient->GameRoom()->isStart());
  EXPECT_EQ(overSounds(), (QStringList{u"sound games/over.ogg"_s, u"sound games/over.ogg"_s}));
}

// The client closes his window during the game: the first press only asks, in the status
// line, for a second; the second press closes his screen and he gives up, while the room stays
// open for the manager, who sees the client's player lose.
void DevRoomGames::closeTwice()
{
  const TPlayer* leaving = fManaging->GameRoom()->PlayerByID(fClient->User()->ID());
  ASSERT_NE(leaving, nullptr);
  auto& window = static_cast<THeadlessForm&>(fClient->ScreenForm()->NativeWindow());
  window.closeByUser();
  drain();
  flush();
  ASSERT_TRUE(isOpen(fClient));
  EXPECT_EQ(fClient->GetstatusBar(), fClient->LangGet(u"click_again_to_giveup_and_getout"_s));
  EXPECT_FALSE(leaving->isLoser());
  window.closeByUser();
  drain();
  flush();
  EXPECT_FALSE(isOpen(fClient));
  fClient = nullptr;
  ASSERT_TRUE(isOpen(fManaging));
  EXPECT_TRUE(leaving->isLoser());
}

// Four games of the three seats in one room, one after another, the manager's "play_again"
// taking him back to the lobby between them: played to the end, the client sleeping until
// defeated, a draw, and the client closing his window. The managing instance's game log of the
// first two games is compared byte for byte with its golden file (VYND_WRITE_GOLDENS=1 writes
// it anew).
TEST_F(DevRoomGames, FourGamesOneAfterAnotherInOneRoom)
{
  ASSERT_TRUE(openRoom());
  {
    SCOPED_TRACE("played to the end");
    ASSERT_TRUE(startThree());
    ASSERT_NO_FATAL_FAILURE(playToTheEnd());
    ASSERT_NO_FATAL_FAILURE(playAgain());
  }
  {
    SCOPED_TRACE("a sleeping client");
    ASSERT_TRUE(startThree());
    ASSERT_NO_FATAL_FAILURE(sleepUntilDefeated());
  }
  const QByteArray log = logBytes();
  const QString golden = QStringLiteral(VYND_TEST_DATA "/gamelog/dev_room_two_games.bin");
  if (qEnvironmentVariableIsSet("VYND_WRITE_GOLDENS")) {
    QFile out(golden);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(log);
  }
  QFile expected(golden);
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << golden.toStdString();
  EXPECT_EQ(log, expected.readAll());
  {
    SCOPED_TRACE("a draw");
    ASSERT_NO_FATAL_FAILURE(playAgain());
    ASSERT_TRUE(startThree());
    ASSERT_NO_FATAL_FAILURE(agreeToADraw());
  }
  {
    SCOPED_TRACE("the client closes");
    ASSERT_NO_FATAL_FAILURE(playAgain());
    ASSERT_TRUE(startThree());
    ASSERT_NO_FATAL_FAILURE(closeTwice());
  }
}

} // namespace
} // namespace game_dev_e2e_test
