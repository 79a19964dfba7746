// Chess's own helpers, which its fragments share: the engine on the board, the status text, the
// local player's pick and move by Enter, the bot's move and the turn's result.
const
  chSeats = 2;
  // The piece codes of the squares' "val" field: White 1 to 8, Black the same + 8.
  chBlackOffset = 8;
  // The status fields (chWriteStatus): each a factor of the one status value.
  chFromUnit = 1;
  chToUnit = 128;
  chCheckUnit = 16384;
  chCaptureUnit = 32768;
  chOutcomeUnit = 65536;
  chMoverUnit = 262144;
  // Set in every status written, so that a game's first status is not the empty 0.
  chStartedUnit = 1048576;
  // The outcomes in the status.
  chPlaying = 0;
  chMated = 1;
  chStalemated = 2;
  chDrawn = 3;
  // How long the bot's step waits at most for a search still running, and how often it looks.
  chSearchWaitMs = 120000;
  chSearchPollMs = 5;

var
  chData: TBoardExData;
  chScreen: TGameRoomInterf;
  chEngine: TChessGameEngine;
  // The square of the piece the local player picked, or nil.
  chFrom: TSquare;

function chBoard: TBoardExDataItem;
begin
  result := TBoardExDataItem(custom.board);
end;

// The engine of this instance's board, made once: on the serving instance before the real start
// it sets up the start position of the kind chosen; elsewhere it reads the synchronised squares.
procedure chEnsureEngine;
begin
  if chEngine = nil then
    chEngine := TChessGameEngine(chBoard().chessGameEngine(custom.kind, custom._history));
end;

// Whether a player plays White (the first seat).
function chIsWhitePlayer(p: TPlayer): boolean;
begin
  result := p.realIndex = 0;
end;

// A player has moved when the side to move is no longer his.
function chHasMoved(p: TPlayer): boolean;
begin
  result := (chEngine <> nil) and (chEngine.iswhite <> chIsWhitePlayer(p));
end;

// The bot's search starts as soon as its turn begins, so that it runs while the room pauses
// before the bot's step.
procedure chStartBotSearch;
var
  p: TPlayer;
  f, t: TObject;
  pr: integer;
begin
  p := custom.activeplayer;
  if (chEngine <> nil) and (p <> nil) and p.isBot and not chHasMoved(p) then
    chEngine.bestmove(f, t, pr);
end;

// A new game on the serving instance: a new engine sets up the kind, no move is played yet, and
// White (the first seat) moves.
procedure chNewGame;
begin
  custom.history := [];
  chEngine := nil;
  chEnsureEngine();
  custom.activeplayer := game.nextPlayer(nil, 0, 0);
  game.Status := chStartedUnit;
  chStartBotSearch();
end;

// The square's name from its coordinates: "G1" (the file letter, the rank counted from White's
// side).
function chSquareName(s: TSquare): string;
begin
  result := Format('%s%d', [Copy('ABCDEFGHIJ', s.X + 1, 1), chBoard().numRows - s.Y]);
end;

// The square of a status field (its index + 1), or nil for 0.
function chSquareAt(n: integer): TSquare;
var
  cols: integer;
begin
  result := nil;
  cols := chBoard().numCols;
  if (n > 0) and (n <= cols * chBoard().numRows) then
    result := chBoard().get((n - 1) mod cols, (n - 1) div cols);
end;

function chIndexOf(s: TSquare): integer;
begin
  result := s.Y * chBoard().numCols + s.X + 1;
end;

// The last move played, as the engine keeps it in the history.
function chLastMove: string;
var
  h: variant;
begin
  result := '';
  h := custom.history;
  if Length(h) > 0 then
    result := h[Length(h) - 1];
end;

// The status after a move of the player of seat (0 or 1): its squares, check, capture, outcome.
procedure chWriteStatus(seat, outcome: integer);
var
  f, t: TObject;
  pr: integer;
  st: integer;
begin
  st := chStartedUnit + (seat + 1) * chMoverUnit + outcome * chOutcomeUnit;
  if chEngine.decodemove(chLastMove(), f, t, pr) then
    st := st + chIndexOf(TSquare(f)) * chFromUnit + chIndexOf(TSquare(t)) * chToUnit;
  if chEngine.ischeck then
    st := st + chCheckUnit;
  if chEngine.iscaptured then
    st := st + chCaptureUnit;
  game.Status := st;
end;

// Whether the player of seat plays on this instance.
function chIsMe(seat: integer): boolean;
begin
  result := (game.myPlayer <> nil) and (game.myPlayer.realIndex = seat);
end;

function chSideName(seat: integer): string;
begin
  if seat = 0 then
    result := Lang.ch_white
  else
    result := Lang.ch_black;
end;

// The text of a status value: the last move ("white knight G1 F3, takes black pawn, check"),
// then whose move it is, or the outcome.
function chStatusText(status: int64): string;
var
  f, t: TSquare;
  p: TPlayer;
  mover, next, outcome: integer;
begin
  result := '';
  if (chEngine = nil) or (status = 0) then
    exit;
  f := chSquareAt(status mod 128);
  t := chSquareAt((status div chToUnit) mod 128);
  outcome := (status div chOutcomeUnit) mod 4;
  mover := (status div chMoverUnit) mod 4;
  if (f <> nil) and (t <> nil) then
  begin
    result := Format(Lang.ch_move, [t.caption(0), chSquareName(f), chSquareName(t)]);
    if (status div chCaptureUnit) mod 2 = 1 then
      result := result + ', ' + chEngine.captionoflastcapture('ch_takes');
    if ((status div chCheckUnit) mod 2 = 1) and (outcome <> chMated) then
      result := result + ', ' + Lang.ch_check;
    result := result + '. ';
  end;
  if outcome = chMated then
  begin
    if chIsMe(mover - 1) then
      result := result + Lang.ch_mate_mine
    else
      result := result + Format(Lang.ch_mate, [chSideName(mover - 1)]);
  end
  else if outcome = chStalemated then
    result := result + Lang.ch_stalemate
  else if outcome = chDrawn then
    result := result + Lang.ch_draw
  else
  begin
    // The seat after the mover's; the first seat before any move.
    next := mover mod 2;
    p := game.PlayerByRealIndex(next);
    if chIsMe(next) then
      result := result + Lang.ch_status_mine
    else if (p <> nil) and (p.Name <> '') then
      result := result + Format(Lang.ch_status_turn, [p.Name])
    else
      result := result + Format(Lang.ch_status_turn, [chSideName(next)]);
  end;
end;

// The text of one field of the status line: the main field holds the whole game state.
function chFieldText(status: int64; main: boolean): string;
begin
  result := '';
  if main then
    result := chStatusText(status);
end;

// The active player's move on the serving instance, as his instance or the bot played it: mate
// wins for him (the other player loses), stalemate or the fifty moves draw, else the other
// side moves.
procedure chApplyMove;
var
  p, q: TPlayer;
  i: integer;
begin
  p := custom.activeplayer;
  if (p = nil) or not chHasMoved(p) then
    exit;
  if chEngine.ismat then
  begin
    p.winner;
    for i := 0 to chSeats - 1 do
    begin
      q := game.PlayerByRealIndex(i);
      if q <> nil then
        if not q.isWinner then
          q.suspend(true);
    end;
    custom.activeplayer := nil;
    chWriteStatus(p.realIndex, chMated);
    game.over;
  end
  else if chEngine.isstealmate then
  begin
    custom.activeplayer := nil;
    if chEngine.Moves.Count = 0 then
      chWriteStatus(p.realIndex, chStalemated)
    else
      chWriteStatus(p.realIndex, chDrawn);
    game.over;
  end
  else
  begin
    custom.activeplayer := game.nextPlayer(p, 0, 0);
    chWriteStatus(p.realIndex, chPlaying);
    chStartBotSearch();
  end;
end;

// The bot's move on the serving instance, on a tick of the bot timer: the search's move, waited
// for when it is still running (a bot step that does nothing stops the bot timer, so the step
// plays the move once it is there).
function chBotMove(bot: TPlayer): boolean;
var
  f, t: TObject;
  pr, waited: integer;
begin
  result := false;
  if (chEngine = nil) or chHasMoved(bot) or (chEngine.Moves.Count = 0) then
    exit;
  waited := 0;
  while not chEngine.bestmove(f, t, pr) do
  begin
    if waited >= chSearchWaitMs then
      exit;
    Sleep(chSearchPollMs);
    waited := waited + chSearchPollMs;
  end;
  result := chEngine.domove(f, t, pr);
end;

// Whether the square holds a piece of the local player's side.
function chIsMine(s: TSquare): boolean;
var
  code: integer;
begin
  code := s.val;
  if chIsWhitePlayer(game.myPlayer) then
    result := (code >= 1) and (code <= chBlackOffset)
  else
    result := code > chBlackOffset;
end;

function chSquareText(s: TSquare): string;
begin
  result := Trim(s.caption(0) + ' ' + chSquareName(s));
end;

procedure chClearPick;
begin
  chFrom := nil;
end;

// The local player's move from square f to square t: played on his own instance, where the move
// query judges it, then sent as one change. A refused move is taken back and its reason said.
procedure chPlay(f, t: TSquare);
begin
  if not chScreen.synchPrepare(true, true) then
  begin
    chScreen.announcement(Lang.ch_not_your_turn);
    exit;
  end;
  try
    chFrom := nil;
    chEngine.domove(f, t);
    chScreen.synchDone(true);
  except
    chScreen.synchCancel(true);
  end;
end;

// Enter (a click) on a square: on a piece of his own it picks the piece (again on the picked one
// puts it back); with a piece picked, on a square it may go to, it plays the move.
procedure chSquareClick(Sender: TObject);
var
  s: TSquare;
  me: TPlayer;
begin
  if Sender = nil then
    exit;
  s := TSquare(Sender);
  me := game.myPlayer;
  if (me = nil) or (chEngine = nil) or not game.isStart or game.isOver or chHasMoved(me) then
  begin
    chScreen.announcement(Lang.ch_not_your_turn);
    exit;
  end;
  if (chFrom <> nil) and (s = chFrom) then
  begin
    chFrom := nil;
    chScreen.announcement(Format(Lang.ch_dropped, [chSquareText(s)]));
  end
  else if chIsMine(s) then
  begin
    chFrom := s;
    chScreen.announcement(Format(Lang.ch_picked, [chSquareText(s)]));
  end
  else if chFrom = nil then
    chScreen.announcement(Lang.ch_not_your_piece)
  else if chEngine.checkmove(chFrom, s) then
    chPlay(chFrom, s)
  else
    chScreen.announcement(Lang.ch_bad_move);
end;

// The board panel with its letters and numbers, turned for the player of Black; Enter on a
// square picks or plays.
procedure chShowBoard(room: TObject);
var
  rotation: integer;
begin
  chScreen := TGameRoomInterf(room);
  chEnsureEngine();
  chFrom := nil;
  chBoard().onClick := @chSquareClick;
  rotation := 0;
  if (game.myPlayer <> nil) and not chIsWhitePlayer(game.myPlayer) then
    rotation := 180;
  chScreen.addBoardExPanel(chBoard(), 'board', btChess, rotation);
end;
