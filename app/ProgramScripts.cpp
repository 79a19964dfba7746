// The program's script groups on the global engine: see ProgramScripts.h.
#include "app/ProgramScripts.h"

#include "appcore/AppCoreScripts.h"
#include "cross_controls/base/ControlScripts.h"
#include "games/CardTableLayouts.h"
#include "games/CustomExData.h"
#include "games/GameRoomInterf.h"
#include "games/GameScripts.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExPanel.h"
#include "games/boards/ChessGameEngine.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataMover.h"
#include "games/cards/CardsExPanel.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExPanel.h"
#include "media/AnimationManager.h"
#include "media/MediaScripts.h"
#include "net/NetScripts.h"
#include "rooms/ChatPanel.h"
#include "rooms/RoomScripts.h"
#include "screens/base/ScreenScripts.h"
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibrary.h"

void RegisterProgramScripts()
{
  // The scripts' view first, the built-in library and then the core: every screen created
  // afterwards sees both.
  RegisterGlobalScriptLibrary();
  RegisterGlobalAppCoreScripts();
  RegisterGlobalMediaScripts();
  RegisterGlobalControlScripts();
  RegisterAnimationScripts(GetScriptGlobal());
  RegisterGlobalNetScripts();
  RegisterGlobalScreenScripts();
  RegisterGlobalRoomScripts();
  // The containers' "addChatPanel" makes the rooms' chat panel.
  TChatPanel::RegisterControlClass();
  // The games' classes after the rooms' they derive from.
  RegisterGlobalGameScripts();
  // The game room screen and its layouts after the chat room's screen.
  RegisterGameRoomInterfScripts(GetScriptGlobal());
  // The card classes after the game data's they derive from.
  RegisterCardsExDataScripts(GetScriptGlobal());
  // The card move of the move query and its modes, after the framework's mover.
  RegisterCardsExDataMoverScripts(GetScriptGlobal());
  // The card panels after the game panels' base classes and the card data they show, and the
  // containers' "addCardsExPanel".
  RegisterCardsExPanelScripts(GetScriptGlobal());
  TCardsExPanel::RegisterControlClass();
  // The board classes after the game data's they derive from: squares, boards, board data.
  RegisterBoardExDataScripts(GetScriptGlobal());
  // The board panels after the game panels' base classes and the boards they show, and the
  // containers' "addBoardExPanel".
  RegisterBoardExPanelScripts(GetScriptGlobal());
  // The chess engine on a board, its kinds and piece types, after the board classes.
  RegisterChessEngineScripts(GetScriptGlobal());
  // The standard card-table layouts of the game room screens (buildStandardGameInterface).
  RegisterCardTableLayouts();
  // The dice classes after the game data's they derive from: dice, rows, dice data, the move.
  RegisterDiceExDataScripts(GetScriptGlobal());
  // The dice panels after the game panels' base classes and the rows they show, and the
  // containers' "addDiceExPanel".
  RegisterDiceExPanelScripts(GetScriptGlobal());
}

void RegisterProgramExDataMakers()
{
  // The game data that screens' scripts make (addCustomExData).
  RegisterExDataMakers();
  // The card data (addCardsExData).
  RegisterCardsExDataMaker();
  // The board data (addBoardExData).
  RegisterBoardExDataMaker();
  // The dice data (addDiceExData).
  RegisterDiceExDataMaker();
  // The chess engine behind the boards' chessGameEngine.
  RegisterChessEngineMaker();
}
