// What scripts see of the cards unit and the card panels: their declaration texts word for word
// (data/card_declarations/), the card classes' published members in order
// (data/card_properties/), and script cases (data/card_scripts/*.pas, one row each) run on a
// room screen of the headless harness with "screen" (the room screen), "room" (its
// configuration), "deck" (the card data), "table" and "pile" (two card collections of it without
// private data) and "hand" (seat 0's hand, with private data) published;
// the script runs as the serving side writes (apply mode 2), so that it may build decks and move
// cards; print() writes a line, and a case states its lines and error (tests/ScriptCase.h).
#include "games/cards/CardsExPanel.h"
#include "scripter/ScriptEngine.h"
#include "tests/ScriptCase.h"
#include "tests/games/cards/CardsFixture.h"
#include "tests/scripter/DeclarationCheck.h"

#include <QFile>

namespace cards_test {
namespace {

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/card_scripts");
}

class CardScripts : public CardsFixture, public testing::WithParamInterface<std::string> {
protected:
  void SetUp() override
  {
    CardsFixture::SetUp();
    static const bool registered = [] {
      RegisterCardsExPanelScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
  }
};

TEST_F(CardsFixture, TheCardPanelsDeclarationsAreRegisteredWordForWord)
{
  RegisterCardsExPanelScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/card_declarations"));
}

// Each card class's published members in their order (data/card_properties/<class>.txt).
TEST_F(CardsFixture, TheCardClassesPublishedMembersAreRegisteredInOrder)
{
  declaration_check::expectListedPropertiesInOrder(QStringLiteral(VYND_TEST_DATA "/card_properties"));
}

TEST_P(CardScripts, RunsAsExpected)
{
  QFile file(casesDir() + u'/' + QString::fromStdString(GetParam()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
  const script_case::TExpected expected = script_case::expectedOf(text);
  TGameScreen* room = manager();
  ASSERT_NE(room, nullptr);
  TCardsExData& data = cardsOn(*room);

  TScriptEngine engine(text);
  screen_test::addTestRoutines(engine);
  engine.Publish(u"screen"_s, room);
  engine.Publish(u"room"_s, room->Room(), u"TGameRoomConfig"_s);
  engine.Publish(u"deck"_s, &data);
  engine.Publish(u"table"_s, &item(*room, u"table"_s));
  engine.Publish(u"pile"_s, &item(*room, u"deck"_s));
  engine.Publish(u"hand"_s, &hand(*room, 0));
  screen_fakes::trace().clear();
  QString error;
  try {
    asServing(*room, [&] { engine.Run(); });
  } catch (const Exception& e) {
    error = e.message().section(u'\n', 0, 0).section(u" at line"_s, 0, 0).trimmed();
  }
  engine.Close();
  QStringList output;
  for (const QString& line : screen_fakes::trace())
    if (!line.startsWith(u"error "_s))
      output << line;
  EXPECT_EQ(output.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(error.toStdString(), expected.Error.toStdString()) << "error";
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         CardScripts,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

} // namespace
} // namespace cards_test
