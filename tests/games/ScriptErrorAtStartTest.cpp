// A game whose own script raises while the start builds its view: the sample board game "Four in
// a row" from its development folder, with a square-caption routine that raises, started from
// the room's own lobby against the bot. The error is reported as every script error of a screen
// is (the log and a message box naming it), and the player still gets the room's window with
// the game running in it: its menus, its status line and the bot's turn, not a window left as
// the start cleared it.
#include "tests/games/e2e/SampleGameFixture.h"

#include "cross_controls/leaves/Button.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExPanel.h"

#include <QFile>

#include <gtest/gtest.h>

namespace game_start_test {
namespace {

using namespace Qt::StringLiterals;

// The message the broken caption routine raises.
constexpr char16_t kBroken[] = u"the caption broke";

class StartScriptError : public sample_game_test::SampleGameFixture {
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
    RegisterBoardExDataMaker();
    openSample(u"fourinarow"_s, 81);
    // The squares' caption routine raises, as a script with a fault in it would.
    QFile rules(Dirs.Dev + u"/rgam/fourinarow/source/inc/fourinarow.pas"_s);
    ASSERT_TRUE(rules.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(rules.readAll());
    rules.close();
    const QString body = u"  result := firSquareText(s.X, s.Y, s.disc);\n"_s;
    ASSERT_TRUE(text.contains(body));
    text.replace(body, u"  raise Exception.Create('"_s + QString::fromUtf16(kBroken) + u"');\n"_s);
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rules.write(text.toUtf8());
  }
};

TEST_F(StartScriptError, TheWindowComesWithTheGameAndTheErrorIsReported)
{
  TStartRoom::OwnLobby = true;
  TStartRoom* room = managing(u"fourinarow"_s);
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(dialogs().messages().empty());
  auto* start = dynamic_cast<TButton*>(room->StartButton());
  ASSERT_NE(start, nullptr);
  start->Click();
  drain();
  flush();
  ASSERT_TRUE(room->GameRoom()->isStart());

  // The error, reported once as the screen's script error, with what the script raised.
  const auto boxes = dialogs().messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes.front().Text.contains(QString::fromUtf16(kBroken))) << boxes.front().Text.toStdString();

  // The window: shown, in the game's view, the start's last steps done (the real start, the
  // status line, the bot timer for the bot's turn after the player's).
  ASSERT_NE(room->ScreenForm(), nullptr);
  EXPECT_TRUE(room->ScreenForm()->Visible());
  EXPECT_TRUE(room->ScreenForm()->Container()->isVisible());
  EXPECT_TRUE(room->GameRoom()->IsRealStart());
  EXPECT_EQ(room->PlayerList(), nullptr);
  loop().advance(TGameRoomInterf::kViewAnnounceMs);
  EXPECT_EQ(room->GetstatusBar(), room->getGameStatusStr(-1));
  EXPECT_FALSE(room->GetstatusBar().isEmpty());
}

} // namespace
} // namespace game_start_test
