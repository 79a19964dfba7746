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
  // The board panel's size: each square's side and the letter and number strips around it.
  chSquarePixels = 56;
  chBorderPixels = 20;

var
  chData: TBoardExData;
  chScreen: TGameRoomInterf;
  // The square of the piece the local player picked, or nil.
  chFrom: TSquare;

function chBoard: TBoardExDataItem;
begin
  result := TBoardExDataItem(custom.board);
end;

// The engine of this instance's board, or nil. Always the board's own: an engine the board has
// let go of (the room's data made anew) is never used.
function chEng: TChessGameEngine;
begin
  result := nil;
  if chBoard() <> nil then
    if chBoard().engine <> nil then
      result := TChessGameEngine(chBoard().engine);
end;

// The engine of this instance's board, made once: on the serving instance before the real start
// it sets up the start position of the kind chosen; elsewhere it reads the synchronised squares.
procedure chEnsureEngine;
begin
  if chEng() = nil then
    chBoard().chessGameEngine(custom.ch_kind, custom._history);
end;

// The history's change rule: the active player's window appends his move to it.
procedure chHistoryQuery(Sender: TObject);
var
  c: TGameRoomChanger;
begin
  c := TGameRoomChanger(Sender);
  c.Allow := c.isActive;
end;

// Whether a player plays White (the first seat).
function chIsWhitePlayer(p: TPlayer): boolean;
begin
  result := p.realIndex = 0;
end;

// A player has moved when the side to move is no longer his.
function chHasMoved(p: TPlayer): boolean;
begin
  result := false;
  if (chEng() <> nil) and (p <> nil) then
    result := chEng().iswhite <> chIsWhitePlayer(p);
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
  if (chEng() = nil) or (p = nil) then
    exit;
  if p.isBot and not chHasMoved(p) then
    chEng().bestmove(f, t, pr);
end;

// A new game on the serving instance: a new engine sets up the kind, no move is played yet, and
// White (the first seat) moves.
procedure chNewGame;
begin
  custom.history := [];
  chBoard().chessGameEngine(custom.ch_kind, custom._history);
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
  if chEng().decodemove(chLastMove(), f, t, pr) then
    st := st + chIndexOf(TSquare(f)) * chFromUnit + chIndexOf(TSquare(t)) * chToUnit;
  if chEng().ischeck then
    st := st + chCheckUnit;
  if chEng().iscaptured then
    st := st + chCaptureUnit;
  game.Status := st;
end;

// Whether the player of seat plays on this instance.
function chIsMe(seat: integer): boolean;
begin
  result := false;
  if game.myPlayer <> nil then
    result := game.myPlayer.realIndex = seat;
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
  name: string;
begin
  result := '';
  if (chEng() = nil) or (status = 0) then
    exit;
  f := chSquareAt(status mod 128);
  t := chSquareAt((status div chToUnit) mod 128);
  outcome := (status div chOutcomeUnit) mod 4;
  mover := (status div chMoverUnit) mod 4;
  if (f <> nil) and (t <> nil) then
  begin
    result := Format(Lang.ch_move, [t.caption(0), chSquareName(f), chSquareName(t)]);
    if (status div chCaptureUnit) mod 2 = 1 then
      result := result + ', ' + chEng().captionoflastcapture('ch_takes');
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
    name := chSideName(next);
    if p <> nil then
      if p.Name <> '' then
        name := p.Name;
    if chIsMe(next) then
      result := result + Lang.ch_status_mine
    else
      result := result + Format(Lang.ch_status_turn, [name]);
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
  if not chHasMoved(p) then
    exit;
  if chEng().ismat then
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
  else if chEng().isstealmate then
  begin
    custom.activeplayer := nil;
    if chEng().Moves.Count = 0 then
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

// The bot's move on the serving instance, on a tick of the bot timer: the search's move. While
// the search still runs the step does nothing and the window goes on; the engine asks the room
// for the bot's step again as soon as the search has ended.
function chBotMove(bot: TPlayer): boolean;
var
  f, t: TObject;
  pr: integer;
begin
  result := false;
  if (chEng() = nil) or chHasMoved(bot) then
    exit;
  if chEng().Moves.Count = 0 then
    exit;
  if chEng().bestmove(f, t, pr) then
    result := chEng().domove(f, t, pr);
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

// The rook a king castles with when it is moved two or more files along its rank onto square s:
// the nearest rook of its own side from s outwards; nil for any other step. (The engine's
// castling goes from the king's square to the rook's.)
function chCastlingRook(f, s: TSquare): TSquare;
var
  x, dx, code: integer;
begin
  result := nil;
  if (f.val mod chBlackOffset <> 0) or (s.Y <> f.Y) or (Abs(s.X - f.X) < 2) then
    exit;
  dx := 1;
  if s.X < f.X then
    dx := -1;
  x := s.X;
  while (x >= 0) and (x < chBoard().numCols) and (result = nil) do
  begin
    code := chBoard().get(x, s.Y).val;
    if (code > 0) and (code mod chBlackOffset = 4) and ((code > chBlackOffset) = (f.val > chBlackOffset)) then
      result := chBoard().get(x, s.Y);
    x := x + dx;
  end;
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
    chEng().domove(f, t);
    chScreen.synchDone(true);
  except
    chScreen.synchCancel(true);
  end;
end;

// Enter (a click) on a square: on a piece of his own it picks the piece (again on the picked one
// puts it back); with a piece picked, on a square it may go to, it plays the move. The king
// castles by going two files towards its rook, or onto the rook.
procedure chSquareClick(Sender: TObject);
var
  s, rook: TSquare;
  me: TPlayer;
begin
  if Sender = nil then
    exit;
  s := TSquare(Sender);
  me := game.myPlayer;
  if (me = nil) or (chEng() = nil) or not game.isStart or game.isOver then
    me := nil
  else if chHasMoved(me) then
    me := nil;
  if me = nil then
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
  else if chEng().checkmove(chFrom, s) then
    chPlay(chFrom, s)
  else
  begin
    rook := chCastlingRook(chFrom, s);
    if rook = nil then
      chScreen.announcement(Lang.ch_bad_move)
    else if chEng().checkmove(chFrom, rook) then
      chPlay(chFrom, rook)
    else
      chScreen.announcement(Lang.ch_bad_move);
  end;
end;

// The board panel with its letters and numbers, turned for the player of Black; Enter on a
// square picks or plays.
procedure chShowBoard(room: TObject);
var
  rotation: integer;
  panel: TBoardExPanel;
begin
  chScreen := TGameRoomInterf(room);
  chEnsureEngine();
  chFrom := nil;
  chBoard().onClick := @chSquareClick;
  rotation := 0;
  if game.myPlayer <> nil then
    if not chIsWhitePlayer(game.myPlayer) then
      rotation := 180;
  panel := TBoardExPanel(chScreen.addBoardExPanel(chBoard(), 'ch_board', btChess, rotation));
  // Squares big enough to see the pieces: the panel is laid out for this size.
  panel.setSize(chBoard().numCols * chSquarePixels + 2 * chBorderPixels,
    chBoard().numRows * chSquarePixels + 2 * chBorderPixels);
end;
