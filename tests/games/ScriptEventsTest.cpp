// The game classes' events of their own types, bound from a game script and run by the native
// side, on one managing room screen of the rooms' harness: a hand of three cards in a card
// panel, a board data with one 8 x 8 board whose squares show stand-in controls, and a game
// panel with one item. Each row binds one event from the script and fires it the way the
// program does; the row's text is the script's log, then "|" and what the native side took
// from the routine.
#include "core/Exception.h"
#include "games/CustomExItem.h"
#include "games/CustomExPanel.h"
#include "games/GameScripts.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/Square.h"
#include "games/cards/CardsExPanel.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/games/boards/BoardFixture.h"
#include "tests/games/cards/CardsFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace game_events_test {
namespace {

using namespace Qt::StringLiterals;

// Every routine logs what it got; the Bind... procedures bind one event each.
constexpr QStringView kScript =
    u"var log: string;\n"
    u"function ItemImage(Sender: TObject): TObject; begin log := log + 'item image;'; result := nil; end;\n"
    u"function SquareImage(Sender: TObject): TObject; begin\n"
    u"  log := log + 'square image ' + IntToStr(TSquare(Sender).Index) + ';'; result := nil;\n"
    u"end;\n"
    u"procedure Bounds(Sender: TObject; var X, Y, W, H: integer); begin log := log + 'bounds;'; X := 7; end;\n"
    u"function Caption(Sender: TObject): string; begin log := log + 'caption;'; result := 'queen'; end;\n"
    u"function Access(aBoard, aSquare: TObject; aHorizontal, aModified: boolean): string; begin\n"
    u"  log := log + 'access ' + IntToStr(TSquare(aSquare).Index) + ';'; result := 'from the left';\n"
    u"end;\n"
    u"function SquareText(aSquare: TSquare; aGender: integer): string; begin\n"
    u"  log := log + 'text ' + IntToStr(aSquare.Index) + ' ' + IntToStr(aGender) + ';'; result := 'e4';\n"
    u"end;\n"
    u"procedure Border(aLabel: TObject; aIndex: integer; aLetters: boolean); begin\n"
    u"  log := log + 'border ' + IntToStr(aIndex) + ';';\n"
    u"end;\n"
    u"procedure Moved(s, d: TSquare; notExchange: boolean); begin\n"
    u"  log := log + 'moved ' + IntToStr(s.Index) + '>' + IntToStr(d.Index) + ';';\n"
    u"end;\n"
    u"procedure Changed(s: TSquare); begin log := log + 'changed ' + IntToStr(s.Index) + ';'; end;\n"
    u"procedure BindItemImage; begin board.onGetImage := @ItemImage; end;\n"
    u"procedure BindDataImage; begin data.onGetImage := @SquareImage; end;\n"
    u"procedure BindBounds; begin table.onChangeBounds := @Bounds; end;\n"
    u"procedure BindCaption; begin gameitem.onGetCaption := @Caption; end;\n"
    u"procedure BindAccess; begin panel.OnGetItemCaptionAccessibility := @Access; end;\n"
    u"procedure BindSquareCaption; begin data.onGetSquareCaption := @SquareText; end;\n"
    u"procedure BindSquareDescription; begin data.onGetSquareDescription := @SquareText; end;\n"
    u"procedure BindBorder; begin data.OnBorderItem := @Border; end;\n"
    u"procedure BindMoved; begin board.onMoved := @Moved; end;\n"
    u"procedure BindChanged; begin board.onChanged := @Changed; end;\n"
    u"begin log := ''; end";

class ScriptEvents;

struct TEventRow {
  const char* name;
  const char16_t* bind; // the script's procedure that binds the event
  // Fires the event as the program does; what the native side took from the routine.
  std::function<QString(ScriptEvents&)> fire;
  const char16_t* expected; // the script's log, "|", what the native side took
};

void PrintTo(const TEventRow& row, std::ostream* out)
{
  test_rows::printRow(out, std::string(row.name), QString::fromUtf16(row.expected).toStdString());
}

class ScriptEvents : public cards_test::CardsFixture, public testing::WithParamInterface<TEventRow> {
public:
  static constexpr qint32 kSide = 8;

  void SetUp() override
  {
    CardsFixture::SetUp();
    static const bool registered = [] {
      RegisterBoardExDataScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    room = manager();
    ASSERT_NE(room, nullptr);
    // 1. Three cards on the table, shown by a hand panel 300 x 100.
    TCardsExData& cards = cardsOn(*room);
    cards.SetanimationMode(TAnimationMode::amDisable); // cards are placed at once
    table = &item(*room, u"table"_s);
    hand = static_cast<TCardsExPanel*>(
        room->AddControl(std::make_unique<TCardsExPanel>(room, QString(), table, TCardsExPanelViewMode::vmList)));
    cards_test::asServing(*room, [&] {
      for (qint32 i = 0; i < 3; ++i)
        item(*room, u"deck"_s).Add(false, i, 3, 0);
    });
    arm(*room, cards);
    for (qint32 g = 0; g < 3; ++g)
      table->Put(cards.CardAt(g), true, -1);
    hand->SetAbsoluteBounds(0, 0, 300, 100);
    hand->Update(false);
    // 2. The board data: a field piece, one 8 x 8 board on tst.board, every square shown.
    data = std::make_unique<TBoardExData>(nullptr, u"board"_s);
    data->addData(u"piece"_s, 4);
    TConfigParam* param = room->Room()->get(u"tst"_s)->addGlobalParam(
        u"board"_s, TConfigParamType::cpExData, static_cast<TObject*>(data.get()), false);
    board = dynamic_cast<TBoardExDataItem*>(param->Obj());
    ASSERT_NE(board, nullptr);
    board->setSize(kSide, kSide);
    for (qint32 i = 0; i < kSide * kSide; ++i) {
      controls.push_back(std::make_unique<boards_test::TSquareControlStandIn>());
      board->get(i, 0)->setItem(controls.back().get());
    }
    data->Done();
    // 3. A game panel with one item.
    panel = static_cast<TCustomExPanel*>(
        room->AddControl(std::make_unique<TCustomExPanel>(room, u"panel"_s, nullptr, false)));
    gameItem = static_cast<TCustomExItem*>(panel->AddControl(std::make_unique<TCustomExItem>(panel)));
    // 4. The game script.
    engine = std::make_unique<TScriptEngine>(kScript.toString());
    engine->Publish(u"table"_s, table);
    engine->Publish(u"board"_s, board);
    engine->Publish(u"data"_s, data.get());
    engine->Publish(u"panel"_s, panel);
    engine->Publish(u"gameitem"_s, gameItem);
    engine->Run();
  }
  void TearDown() override
  {
    if (engine)
      engine->Close();
    engine.reset();
    data.reset();
    controls.clear();
    CardsFixture::TearDown();
  }

  QString log() const { return varToStr(engine->Get(u"log"_s)); }
  // Runs the routine bound to aSlot with aArgs, as the panels that call it run their routines.
  static QString runSlot(const TScriptEventSlot& aSlot, const QList<TVariant>& aArgs)
  {
    TScriptFunc* func = aSlot.Func();
    return func && func->Owner ? varToStr(func->Owner->RunFunction(func, aArgs)) : u"<not bound>"_s;
  }
  // The room applies two board changes and the board updates: the piece on 12 takes the one
  // on 28 and the piece on 5 is taken off.
  QString moveAndTake()
  {
    auto words = [](const std::map<qint32, qint64>& aPieces) {
      QList<qint64> made(kSide * kSide, 0);
      for (const auto& [position, word] : aPieces)
        made[position] = word;
      return made;
    };
    cards_test::asServing(*room, [&] {
      board->WritePublic(words({{12, 1}, {28, 17}, {5, 2}}), false);
      board->WritePublic(words({{28, 1}}), false);
    });
    board->UpdateData();
    return QString();
  }

  game_screen_test::TGameScreen* room = nullptr;
  TCardsExDataItem* table = nullptr;
  TCardsExPanel* hand = nullptr;
  std::unique_ptr<TBoardExData> data;
  TBoardExDataItem* board = nullptr;
  std::vector<std::unique_ptr<boards_test::TSquareControlStandIn>> controls;
  TCustomExPanel* panel = nullptr;
  TCustomExItem* gameItem = nullptr;
  std::unique_ptr<TScriptEngine> engine;
};

TEST_P(ScriptEvents, ABoundRoutineRunsWhenTheNativeSideFiresTheEvent)
{
  const TEventRow& row = GetParam();
  engine->Call(QString::fromUtf16(row.bind));
  const QString took = row.fire(*this);
  EXPECT_EQ(QString(log() + u"|"_s + took).toStdString(), QString::fromUtf16(row.expected).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    OwnEventTypes,
    ScriptEvents,
    testing::Values(
        // TGetImageEvent of an item: the picture of the item as a whole.
        TEventRow{"ItemOnGetImage",
                  u"BindItemImage",
                  [](ScriptEvents& f) {
                    f.board->updateImage(f.controls[0].get());
                    return QString::number(f.controls[0]->Calls.count(u"repaint"_s));
                  },
                  u"item image;|1"},
        // TGetImageEvent of the data: a square's picture.
        TEventRow{"DataOnGetImage",
                  u"BindDataImage",
                  [](ScriptEvents& f) {
                    f.board->get(3, 0)->refreshImage();
                    return QString();
                  },
                  u"square image 3;|"},
        // TChangeBoundsEvent: each card's place, which the routine may move (here to x = 7).
        TEventRow{"OnChangeBounds",
                  u"BindBounds",
                  [](ScriptEvents& f) {
                    f.hand->layoutCards();
                    auto* control = dynamic_cast<TControl*>(f.table->Get(0)->control());
                    return control && control->Obj() ? QString::number(control->Obj()->bounds().left()) : u"-"_s;
                  },
                  u"bounds;bounds;bounds;|7"},
        // TGetCaptionEvent of an item: its caption.
        TEventRow{"OnGetCaption",
                  u"BindCaption",
                  [](ScriptEvents& f) {
                    f.gameItem->Update();
                    return f.gameItem->Caption();
                  },
                  u"caption;|queen"},
        // TGetCaptionEvent of a panel: what the board panels' squares add to their names (no
        // square control of this program calls it yet; run as they will).
        TEventRow{"OnGetItemCaptionAccessibility",
                  u"BindAccess",
                  [](ScriptEvents& f) {
                    return ScriptEvents::runSlot(
                        f.panel->OnGetItemCaptionAccessibility,
                        {VarFromObject(f.board), VarFromObject(f.board->get(2, 0)), TVariant(true), TVariant(false)});
                  },
                  u"access 2;|from the left"},
        // TGetSquareTextEvent: a square's caption and description with the gender.
        TEventRow{"OnGetSquareCaption",
                  u"BindSquareCaption",
                  [](ScriptEvents& f) { return f.board->get(4, 1)->caption(1); },
                  u"text 12 1;|e4"},
        TEventRow{"OnGetSquareDescription",
                  u"BindSquareDescription",
                  [](ScriptEvents& f) { return f.board->get(4, 1)->description(2); },
                  u"text 12 2;|e4"},
        // TBorderItemEvent: each label of a board's border strip (no strip of this program
        // calls it yet; run as they will).
        TEventRow{"OnBorderItem",
                  u"BindBorder",
                  [](ScriptEvents& f) {
                    return ScriptEvents::runSlot(f.data->OnBorderItem,
                                                 {VarFromObject(f.gameItem), TVariant(qint32(3)), TVariant(true)});
                  },
                  u"border 3;|"},
        // TBoardMovedEvent and TBoardChangedEvent: the board's update after the room applied
        // its words.
        TEventRow{"OnMoved", u"BindMoved", [](ScriptEvents& f) { return f.moveAndTake(); }, u"moved 12>28;|"},
        TEventRow{"OnChanged", u"BindChanged", [](ScriptEvents& f) { return f.moveAndTake(); }, u"changed 5;|"}),
    test_rows::TNameFrom<&TEventRow::name>());

// A class that registers an event of a type another class declared, without declaring it:
// declarations are the declaring class's own, and an undeclared type stays refused.
class TUndeclaredEvents : public TObject {
public:
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TUndeclaredEvents>(u"TUndeclaredEvents"_s, u"tests"_s, &TObjectClassInfo())
            .Event<&TUndeclaredEvents::onGetImage>(u"onGetImage"_s, u"TGetImageEvent"_s)
            .Build());
    return filed.Info;
  }
  TScriptEventSlot onGetImage;
};

TEST(ScriptEventTypes, AnEventTypeItsClassDidNotDeclareIsRefused)
{
  static const bool registered = [] {
    RegisterGameScripts(GetScriptGlobal());
    GetScriptGlobal()->RegisterClass(TUndeclaredEvents::ScriptClassInfo());
    return true;
  }();
  (void)registered;
  TUndeclaredEvents object;
  TScriptEngine script(u"function P(Sender: TObject): TObject; begin result := nil; end;\n"
                       u"begin o.onGetImage := @P; end"_s);
  script.Publish(u"o"_s, &object);
  QString error;
  try {
    script.Run();
  } catch (const Exception& e) {
    error = e.message();
  }
  EXPECT_TRUE(error.startsWith(u"Event type TGetImageEvent is not supported"_s)) << error.toStdString();
  EXPECT_FALSE(object.onGetImage.Assigned());
  script.Close();
}

} // namespace
} // namespace game_events_test
