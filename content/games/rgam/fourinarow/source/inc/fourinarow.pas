// Four in a row's own helpers, which its fragments share: the board, the rules and their move
// query, the bot's choice, the status text and the board panel.
const
  firCols = 7;
  firRows = 6;
  firSeats = 2;
  // Discs in a line that win.
  firLine = 4;
  // The board panel's squares and its letter strip, in pixels.
  firSquareSize = 50;
  firStripSize = 10;
  // The status fields (firWriteStatus): each a factor of the one status value.
  firSeatUnit = 1;
  firColUnit = 16;
  firRowUnit = 256;
  firDiscUnit = 4096;
  firOutcomeUnit = 65536;
  // The outcomes in the status.
  firPlaying = 0;
  firWon = 1;
  firDrawn = 2;

var
  firData: TBoardExData;
  firScreen: TGameRoomInterf;

function firBoard: TBoardExDataItem;
begin
  result := TBoardExDataItem(custom.board);
end;

// The disc of square (x, y); 0 outside the board.
function firDiscAt(x, y: integer): integer;
begin
  result := 0;
  if (x >= 0) and (x < firCols) and (y >= 0) and (y < firRows) then
    result := firBoard().get(x, y).disc;
end;

// The disc a player drops: 1 for the first seat, 2 for the second.
function firDiscOf(p: TPlayer): integer;
begin
  result := p.realIndex + 1;
end;

// The row a disc dropped into column x lands on (row 0 is the top), or -1 when it is full.
function firLandingRow(x: integer): integer;
var
  y: integer;
begin
  result := -1;
  for y := firRows - 1 downto 0 do
    if firDiscAt(x, y) = 0 then
    begin
      result := y;
      exit;
    end;
end;

// The discs d in a line from (x, y) in the step (dx, dy), the square itself not counted.
function firRun(x, y, dx, dy, d: integer): integer;
begin
  result := 0;
  x := x + dx;
  y := y + dy;
  while (result < firLine) and (firDiscAt(x, y) = d) do
  begin
    result := result + 1;
    x := x + dx;
    y := y + dy;
  end;
end;

// Whether disc d on square (x, y) makes four in a row across, down or diagonal (the square
// itself counts as d whatever it holds now).
function firMakesLine(x, y, d: integer): boolean;
begin
  result := (1 + firRun(x, y, 1, 0, d) + firRun(x, y, -1, 0, d) >= firLine)
    or (1 + firRun(x, y, 0, 1, d) + firRun(x, y, 0, -1, d) >= firLine)
    or (1 + firRun(x, y, 1, 1, d) + firRun(x, y, -1, -1, d) >= firLine)
    or (1 + firRun(x, y, 1, -1, d) + firRun(x, y, -1, 1, d) >= firLine);
end;

function firBoardFull: boolean;
var
  x: integer;
begin
  result := true;
  for x := 0 to firCols - 1 do
    if firLandingRow(x) >= 0 then
      result := false;
end;

// The words of a colour name, a column letter and a row number counted from the bottom.
function firDiscName(d: integer): string;
begin
  if d = 1 then
    result := Lang.fir_red
  else if d = 2 then
    result := Lang.fir_yellow
  else
    result := Lang.fir_empty;
end;

function firSquareText(x, y, d: integer): string;
begin
  result := Format(Lang.fir_square, [firDiscName(d), Copy('ABCDEFG', x + 1, 1), firRows - y]);
end;

// The square's caption for its control: "yellow, C 2".
function firSquareCaption(s: TSquare; gender: integer): string;
begin
  result := firSquareText(s.X, s.Y, s.disc);
end;

// Every square coloured by its disc.
procedure firPaint;
var
  s: TSquare;
begin
  if firBoard() = nil then
    exit;
  for s in firBoard() do
    if s.disc = 1 then
      s.backgroundColor := clrRed
    else if s.disc = 2 then
      s.backgroundColor := clrYellow
    else
      s.backgroundColor := clrWhite;
end;

// The status: the seat to move (or the winner's), the last drop and the outcome.
procedure firWriteStatusOf(seat, lastX, lastY, lastDisc, outcome: integer);
begin
  game.Status := seat * firSeatUnit + (lastX + 1) * firColUnit + (lastY + 1) * firRowUnit
    + lastDisc * firDiscUnit + outcome * firOutcomeUnit;
end;

// The status with the active player and the last drop kept from the current status.
procedure firWriteStatus;
var
  p: TPlayer;
  seat, st: integer;
begin
  p := custom.activeplayer;
  seat := 0;
  if p <> nil then
    seat := p.realIndex + 1;
  st := game.Status;
  firWriteStatusOf(seat, (st div firColUnit) mod 16 - 1, (st div firRowUnit) mod 16 - 1,
    (st div firDiscUnit) mod 4, firPlaying);
end;

// A new game: every square empty, and the first seat moves.
procedure firNewGame;
var
  s: TSquare;
begin
  for s in firBoard() do
    s.disc := 0;
  game.Status := 0;
  custom.activeplayer := game.nextPlayer(nil, 0, 0);
end;

// Whether a player is the one named by seat + 1 and plays on this instance.
function firIsMe(seat: integer): boolean;
begin
  result := (game.myPlayer <> nil) and (game.myPlayer.realIndex = seat - 1);
end;

// The text of a status value.
function firStatusText(status: int64): string;
var
  p: TPlayer;
  seat, x, y, d, outcome: integer;
begin
  seat := status mod 16;
  x := (status div firColUnit) mod 16 - 1;
  y := (status div firRowUnit) mod 16 - 1;
  d := (status div firDiscUnit) mod 4;
  outcome := (status div firOutcomeUnit) mod 4;
  p := nil;
  if seat > 0 then
    p := game.PlayerByRealIndex(seat - 1);
  result := '';
  if outcome = firDrawn then
    result := Lang.fir_draw
  else if (outcome = firWon) and firIsMe(seat) then
    result := Lang.fir_won_mine
  else if (outcome = firWon) and (p <> nil) and (p.Name <> '') then
    result := Format(Lang.fir_won, [p.Name])
  else if outcome = firWon then
    // A bot's seat has no name any more once the game is over: its discs' colour is said.
    result := Format(Lang.fir_won_disc, [firDiscName(seat)])
  else if firIsMe(seat) then
    result := Lang.fir_status_mine
  else if p <> nil then
    result := Format(Lang.fir_status_turn, [p.Name]);
  if (outcome = firPlaying) and (result <> '') and (d > 0) and (x >= 0) and (y >= 0) then
    result := Format(Lang.fir_status_drop, [result, firSquareText(x, y, d)]);
end;

// The text of one field of the status line: the main field holds the whole game state.
function firFieldText(status: int64; main: boolean): string;
begin
  result := '';
  if main and (status <> 0) then
    result := firStatusText(status);
end;

// The active player's drop on the serving instance: the disc on top of its column is his; four
// in a row wins (the other player loses), a full board is a draw, else the next seat moves.
procedure firApplyDrop;
var
  p, q: TPlayer;
  x, y, i: integer;
begin
  p := custom.activeplayer;
  if (p = nil) or (p.drop = 0) then
    exit;
  x := p.drop - 1;
  p.drop := 0;
  y := firLandingRow(x) + 1;
  if (y < 0) or (y >= firRows) or (firDiscAt(x, y) <> firDiscOf(p)) then
    exit;
  if firMakesLine(x, y, firDiscOf(p)) then
  begin
    p.winner;
    for i := 0 to firSeats - 1 do
    begin
      q := game.PlayerByRealIndex(i);
      if q <> nil then
        if not q.isWinner then
          q.suspend(true);
    end;
    custom.activeplayer := nil;
    firWriteStatusOf(p.realIndex + 1, x, y, firDiscOf(p), firWon);
    game.over;
  end
  else if firBoardFull() then
  begin
    custom.activeplayer := nil;
    firWriteStatusOf(0, x, y, firDiscOf(p), firDrawn);
    game.over;
  end
  else
  begin
    custom.activeplayer := game.nextPlayer(p, 0, 0);
    firWriteStatusOf(custom.activeplayer.realIndex + 1, x, y, firDiscOf(p), firPlaying);
  end;
end;

// The first column where disc d dropped now makes four in a row, or -1.
function firWinningColumn(d: integer): integer;
var
  x, y: integer;
begin
  result := -1;
  for x := 0 to firCols - 1 do
  begin
    y := firLandingRow(x);
    if (y >= 0) and firMakesLine(x, y, d) then
    begin
      result := x;
      exit;
    end;
  end;
end;

// The bot's column: a drop that wins, else one that takes the opponent's winning square, else
// the playable column nearest the centre (the left one of two as near).
function firBotColumn(bot: TPlayer): integer;
var
  i, x: integer;
begin
  result := firWinningColumn(firDiscOf(bot));
  if result < 0 then
    result := firWinningColumn(3 - firDiscOf(bot));
  if result >= 0 then
    exit;
  for i := 0 to firCols - 1 do
  begin
    // 3, 2, 4, 1, 5, 0, 6
    if i mod 2 = 1 then
      x := firCols div 2 - (i + 1) div 2
    else
      x := firCols div 2 + i div 2;
    if firLandingRow(x) >= 0 then
    begin
      result := x;
      exit;
    end;
  end;
end;

// The bot's drop on the serving instance (trusted: the move query is not asked).
procedure firBotDrop(bot: TPlayer);
var
  x: integer;
begin
  x := firBotColumn(bot);
  if x < 0 then
    exit;
  firBoard().get(x, firLandingRow(x)).disc := firDiscOf(bot);
  bot.drop := x + 1;
end;

// The rules as the board data's move query: only the active player drops, one change of an
// empty square to his own disc, on the lowest empty square of its column (the bottom row, or a
// square above a disc). Anything else is refused on the instance that wrote it.
procedure firMoveQuery(Sender: TObject);
var
  m: TBoardExDataMover;
  p: TPlayer;
  s: TSquare;
begin
  m := TBoardExDataMover(Sender);
  p := custom.activeplayer;
  m.Allow := false;
  if (p = nil) or not TGameRoomChanger(m.changer).isActive then
    m.Error := Lang.fir_not_your_turn
  else if not m.ischange then
    m.Error := Lang.fir_bad_drop
  else
  begin
    s := m.square;
    if (m.olddisc <> 0) or (m.newdisc <> firDiscOf(p)) then
      m.Error := Lang.fir_bad_drop
    else if (s.Y < firRows - 1) and (firDiscAt(s.X, s.Y + 1) = 0) then
      m.Error := Lang.fir_bad_drop
    else
      m.Allow := true;
  end;
end;

// The local player's disc on square (x, y): written on his own instance, where the move query
// judges it, then sent as one change. A refused disc is taken back and its reason said.
procedure firDropAt(x, y: integer);
var
  me: TPlayer;
begin
  me := game.myPlayer;
  if (me = nil) or not game.isStart or game.isOver then
    exit;
  if not firScreen.synchPrepare(true, true) then
  begin
    firScreen.announcement(Lang.fir_not_your_turn);
    exit;
  end;
  try
    firBoard().get(x, y).disc := firDiscOf(me);
    me.drop := x + 1;
    firScreen.synchDone(true);
  except
    firScreen.synchCancel(true);
  end;
end;

// The local player's drop into column x: onto its lowest empty square.
procedure firDrop(x: integer);
var
  y: integer;
begin
  y := firLandingRow(x);
  if y < 0 then
    firScreen.announcement(Lang.fir_column_full)
  else
    firDropAt(x, y);
end;

// Enter (a click) on any square of a column drops into that column.
procedure firSquareClick(Sender: TObject);
begin
  if Sender <> nil then
    firDrop(TSquare(Sender).X);
end;

// The board panel with its letter strip above, coloured; Enter on a square drops. The panel is
// given its size: squares of firSquareSize below the strip (a panel without one is laid out
// empty, and nothing of the board is seen).
procedure firShowBoard(room: TObject);
var
  panel: TBoardExPanel;
begin
  firScreen := TGameRoomInterf(room);
  firBoard().onClick := @firSquareClick;
  panel := TBoardExPanel(firScreen.addBoardExPanel(firBoard(), 'fir_board', btTable));
  panel.setSize(firCols * firSquareSize, firRows * firSquareSize + firStripSize);
  firPaint();
end;
