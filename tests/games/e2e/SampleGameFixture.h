// A shipped sample game played headless from its own package: the game start harness
// (GameStartFixture.h) with the sample's folder copied into the development folder, the scripts'
// random generator seeded, the speech a screen reader is given recorded step by step into a
// transcript, and keys typed into the focused control.
#pragma once

#include "tests/GoldenFile.h"
#include "tests/games/GameLifeFixture.h"
#include "tests/games/GameStartFixture.h"
#include "tests/screens/base/ScreenReaderSpeech.h"

#include "cross_controls/leaves/Button.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/lib/ScriptRandom.h"

#include <functional>
#include <memory>

namespace sample_game_test {

using namespace Qt::StringLiterals;
using game_start_test::TStartRoom;

// Longer than the speech delays: what a step said has reached the screen reader.
inline constexpr qint64 kSpeechWaitMs = 1000;

class SampleGameFixture : public game_start_test::GameStartFixture {
protected:
  // From the test's SetUp, after the harness's: the sample game of content/games/rgam/<aFolder>
  // in the development folder, the generator seeded with aSeed, the speech recorded.
  void openSample(const QString& aFolder, quint32 aSeed)
  {
    screen_test::copyTree(game_life_test::sampleGameFolder(aFolder), Dirs.Dev + u"/rgam/"_s + aFolder);
    TScriptRandom::Seed(aSeed);
    fSpeech = std::make_unique<screen_test::TScreenReaderSpeech>(*fPlatform);
  }
  void TearDown() override
  {
    closeAll();
    GameStartFixture::TearDown();
    fSpeech.reset();
  }
  // What was spoken since the last call, each text on its own line after the step's name
  // ("== <step>"; lines starting with "#" are the golden file's comments).
  void heard(const QString& aStep)
  {
    loop().advance(kSpeechWaitMs);
    drain();
    fTranscript << u"== "_s + aStep;
    for (const QString& text : fSpeech->Heard())
      fTranscript << text;
    fSpeech->Clear();
  }
  // The room of the development game in `aFolder` with its own lobby (the local user and a
  // bot), `aBeforeStart` run on it (a setting chosen, say), and Start: the start heard as the
  // transcript's step "start". nullptr (with the failure reported) when any of it fails.
  TStartRoom* startAgainstBot(const QString& aFolder, const std::function<void(TStartRoom&)>& aBeforeStart = {})
  {
    TStartRoom::OwnLobby = true;
    auto* room = managing(aFolder);
    EXPECT_NE(room, nullptr);
    if (!room)
      return nullptr;
    if (aBeforeStart)
      aBeforeStart(*room);
    auto* start = dynamic_cast<TButton*>(room->StartButton());
    EXPECT_NE(start, nullptr);
    if (!start)
      return nullptr;
    fSpeech->Clear();
    start->Click();
    drain();
    flush();
    heard(u"start"_s);
    EXPECT_TRUE(room->GameRoom()->isStart());
    return room->GameRoom()->isStart() ? room : nullptr;
  }
  // Who takes the first seat of a two-instance game.
  enum class TFirstSeat { Managing, Client };
  // The managing instance of the development room in `folder` and a client connected to it,
  // seated with `first` in the first seat, and a game of the two started from the client's
  // development menu.
  void startTwoInstances(const QString& folder, TFirstSeat first, TStartRoom*& managingRoom, TStartRoom*& client)
  {
    managingRoom = managing(folder);
    ASSERT_NE(managingRoom, nullptr);
    client = connectClient(*managingRoom);
    ASSERT_NE(client, nullptr);
    if (first == TFirstSeat::Client)
      managingRoom->putRows({{client->User(), true}, {managingRoom->User(), true}});
    else
      managingRoom->putRows({{managingRoom->User(), true}, {client->User(), true}});
    auto* dev = dynamic_cast<TGameRoomDev*>(client->RoomDev());
    ASSERT_NE(dev, nullptr);
    dev->StartClick(nullptr);
    drain();
    flush();
    ASSERT_TRUE(managingRoom->GameRoom()->isStart());
    ASSERT_TRUE(client->GameRoom()->isStart());
  }
  // The transcript so far against the golden file `aGolden` (under the source folder); on a
  // difference it is written to the build folder under the golden's file name.
  ::testing::AssertionResult transcriptMatches(const QString& aGolden) const
  {
    return matchesGoldenFile(fTranscript, aGolden, aGolden.section(u'/', -1));
  }
  // The key pressed on the focused control, and the queue run.
  void key(quint16 aKey)
  {
    auto* focused = fPlatform->focusedControl();
    ASSERT_NE(focused, nullptr);
    focused->keyDown(aKey, 0);
    focused->keyUp(aKey, 0);
    drain();
    flush();
  }

  std::unique_ptr<screen_test::TScreenReaderSpeech> fSpeech;
  QStringList fTranscript;
};

} // namespace sample_game_test
