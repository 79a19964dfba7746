// Nim 21's own helpers, which its fragments share: the rules, the bot's choice, the status
// text and the game view.
const
  nim21HeapSize = 21;
  nim21MaxPlayers = 4;
  nim21MaxTake = 3;
  // The bot plays the winning take on a heap of this size or less.
  nim21BotReads = 8;

var
  nim21Status: TLabel;
  nim21Take1, nim21Take2, nim21Take3: TButton;

// Whether a take of n sticks is a move: 1 to 3, and no more than the heap holds.
function nim21TakeAllowed(n: integer): boolean;
begin
  result := false;
  if (n >= 1) and (n <= nim21MaxTake) then
    result := n <= custom.heap;
end;

// The bot's take: on a small heap it leaves a heap of 4k + 1 (at least 1 stick); on a larger
// heap a random 1 to 3, so that a player who knows the rule can win.
function nim21BotTake(heap: integer): integer;
begin
  if heap <= nim21BotReads then
  begin
    result := (heap - 1) mod 4;
    if result < 1 then
      result := 1;
  end
  else
    result := Random(nim21MaxTake) + 1;
end;

// The game status from the heap and the active player (its realIndex + 1 in the second field).
procedure nim21WriteStatus;
var
  p: TPlayer;
  seat: integer;
begin
  p := custom.activeplayer;
  seat := 0;
  if p <> nil then
    seat := p.realIndex + 1;
  game.Status := custom.heap + seat * 256;
end;

// The text of a status value: the sticks left and whose turn it is; the local player's turn
// is said as theirs.
function nim21StatusText(status: int64): string;
var
  p: TPlayer;
  seat: integer;
begin
  seat := (status div 256) mod 256;
  p := nil;
  if seat > 0 then
    p := game.PlayerByRealIndex(seat - 1);
  if p = nil then
    result := Format(Lang.nim21_heap, [status mod 256])
  else if (game.myPlayer <> nil) and (game.myPlayer.realIndex = seat - 1) then
    result := Format(Lang.nim21_heap_mine, [status mod 256])
  else
    result := Format(Lang.nim21_heap_turn, [status mod 256, p.Name]);
end;

// The text of one field of the status line: the main field (the lowest) holds the whole game
// state; the fields above it are always 0 and have no text.
function nim21FieldText(status: int64; main: boolean): string;
begin
  result := '';
  if main then
    result := nim21StatusText(status);
end;

// Whether the local player moves now.
function nim21MyTurn: boolean;
var
  me, active: TPlayer;
begin
  result := false;
  me := game.myPlayer;
  active := custom.activeplayer;
  if game.isStart and (me <> nil) and (active <> nil) then
    result := me.realIndex = active.realIndex;
end;

// The game view: the status label and the three take buttons, made on the first call and
// brought up to date on every call; a button is enabled on the local player's turn while the
// heap holds that many sticks.
procedure nim21ShowView(room: TObject);
var
  screen: TCustomRoomInterf;
  mine: boolean;
begin
  screen := TCustomRoomInterf(room);
  // A variable the script has not written yet is empty, not nil: Assigned tells both apart.
  if not Assigned(nim21Status) then
  begin
    nim21Status := screen.addLabel('nim21_status', true);
    nim21Status.focusable := true;
    nim21Take1 := screen.addButton('take_1', false);
    nim21Take1.onClick := procedure(sender) begin game.myPlayer.take(1, true); end;
    nim21Take2 := screen.addButton('take_2', false);
    nim21Take2.onClick := procedure(sender) begin game.myPlayer.take(2, true); end;
    nim21Take3 := screen.addButton('take_3', false);
    nim21Take3.onClick := procedure(sender) begin game.myPlayer.take(3, true); end;
  end;
  nim21Status.Caption := nim21StatusText(game.Status);
  mine := nim21MyTurn();
  nim21Take1.Enabled := mine and nim21TakeAllowed(1);
  nim21Take2.Enabled := mine and nim21TakeAllowed(2);
  nim21Take3.Enabled := mine and nim21TakeAllowed(3);
end;
