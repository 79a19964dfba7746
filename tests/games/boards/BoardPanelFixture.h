// What the board panel suites share on the headless recording backend: a shown form with the
// least screen a game panel needs to take the native focus, board data with one board whose
// squares are captioned by a stand-in engine ("c<x><y>"), a board panel made for it, keys
// pressed on the focused control, and a script engine for the routines a test binds.
#pragma once

#include "appcore/CoreGlobals.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/leaves/Label.h"
#include "games/boards/BoardExItem.h"
#include "games/boards/BoardExPanel.h"
#include "games/boards/BorderPanel.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GamePanelProbe.h"
#include "tests/games/boards/BoardFixture.h"
#include "tests/games/cards/CardTableScreen.h"

#include <gtest/gtest.h>

namespace board_panel_test {

using namespace Qt::StringLiterals;
using boards_test::TBoardSet;

// The board's engine: square (x, y) reads "c<x><y>"; the square at PictureAt shows Picture,
// the others none.
class TCaptionEngine : public TObject, public IBoardEngine {
public:
  QString squareCaption(TSquare& aSquare) override { return u"c%1%2"_s.arg(aSquare.X()).arg(aSquare.Y()); }
  TBitMapImage* squareImage(TSquare& aSquare) override
  {
    return QPoint(aSquare.X(), aSquare.Y()) == PictureAt ? Picture : nullptr;
  }
  TBitMapImage* Picture = nullptr;
  QPoint PictureAt{-1, -1};
};

// What the routines a test binds wrote (note(...) in a script).
inline QStringList& notes()
{
  static QStringList lines;
  return lines;
}

class BoardPanelFixture : public testing::Test {
protected:
  static constexpr int kScreenSide = 600;

  BoardPanelFixture()
  {
    RegisterControlScripts(GetScriptGlobal());
    form->setVisible(true);
    form->setBounds(QRect(0, 0, kScreenSide, kScreenSide));
    screen = std::make_unique<TCardTableScreen>(*form, kScreenSide, kScreenSide);
    gAnnounceCounter = 1;
    notes().clear();
  }
  ~BoardPanelFixture() override
  {
    gAnnounceCounter = 1;
    if (engine)
      engine->Close();
  }

  // A board of aCols x aRows with the caption engine.
  TBoardExDataItem& makeBoard(qint32 aCols, qint32 aRows)
  {
    board = &boards.addBoard(u"b"_s);
    board->setSize(aCols, aRows);
    auto made = std::make_unique<TCaptionEngine>();
    captions = made.get();
    board->SetEngine(std::move(made));
    return *board;
  }
  // A panel of aPanelClass on the screen for the board (made when absent).
  template <class P = TBoardExPanel>
  P& makePanel(TBorderType aBorder = TBorderType::btNone, qint32 aRotation = 0, qint32 aCols = 8, qint32 aRows = 8)
  {
    if (!board)
      makeBoard(aCols, aRows);
    panel =
        static_cast<P*>(screen->AddControl(std::make_unique<P>(screen.get(), u"board"_s, board, aBorder, aRotation)));
    for (int i = 0; i < panel->Count(); ++i)
      if (auto* item = dynamic_cast<TBoardExItem*>(panel->Children(i)))
        item->Update();
    return static_cast<P&>(*panel);
  }
  TBoardExItem& at(qint32 aX, qint32 aY) const
  {
    auto* item = dynamic_cast<TBoardExItem*>(board->get(aX, aY)->item());
    EXPECT_NE(item, nullptr);
    return *item;
  }
  // The focused square as "x,y"; "none" without one.
  QString focusedAt() const
  {
    const auto* item = dynamic_cast<TBoardExItem*>(panel->focusedItem());
    const TSquare* square = item ? item->Square() : nullptr;
    return square ? u"%1,%2"_s.arg(square->X()).arg(square->Y()) : u"none"_s;
  }
  // Only squares with (x + y) odd (the dark squares of draughts) can take the focus.
  void maskLightSquares()
  {
    for (qint32 y = 0; y < board->numRows(); ++y)
      for (qint32 x = 0; x < board->numCols(); ++x)
        at(x, y).SetFocusable((x + y) % 2 == 1);
  }
  // The key goes to the control that has the focus; what the handlers left of it.
  quint16 press(quint16 aKey, TShiftState aShift = 0) { return game_panel_probe::press(platform, aKey, aShift); }
  int beeps() { return platform.desktopDialogs().beeps(); }
  QString nameOf(const TCustomControl& aControl) const { return game_panel_probe::nameOf(aControl); }
  // The name-change events raised for the control since the events were last cleared.
  int nameEvents(const TCustomControl& aControl) const { return game_panel_probe::nameEvents(platform, aControl); }
  QRect boundsOf(const TCustomControl& aControl) const { return aControl.Obj()->bounds(); }
  // A script whose routines tests bind; note(values) adds a line to notes().
  THtScriptParser& script(const QString& aText)
  {
    engine = std::make_unique<TScriptEngine>(aText);
    engine->Engine().RegisterMagicFunc(
        u"note"_s,
        [](THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&) {
          const TScriptArgs args(params, top, count);
          QStringList parts;
          for (qint32 k = 0; k < args.Count(); ++k) {
            const TVariant value = args.Value(k);
            if (auto* label = value.isObject() ? dynamic_cast<TLabel*>(VarToObject(value)) : nullptr) {
              const QRect r = label->Obj()->bounds();
              parts << u"%1@%2,%3"_s.arg(label->Caption()).arg(r.left()).arg(r.top());
            } else {
              parts << varToStr(value);
            }
          }
          notes() << parts.join(u' ');
        },
        -1,
        u"procedure note(values)"_s);
    engine->Run();
    return engine->Engine();
  }

  TBoardSet boards;
  THeadlessGuiPlatform platform;
  std::unique_ptr<TNativeControl> form = platform.createNativeControl(TNativeKind::Form);
  std::unique_ptr<TCardTableScreen> screen;
  TBoardExDataItem* board = nullptr;
  TCaptionEngine* captions = nullptr;
  TBoardExPanel* panel = nullptr;
  std::unique_ptr<TScriptEngine> engine;
};

} // namespace board_panel_test
