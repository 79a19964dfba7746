// Five dice's own helpers, which its fragments share: the dice, the score rule, the rules as the
// dice data's move query, the serving steps, the bot's choice, the status text and the view.
const
  fdDiceCount = 5;
  fdMaxSeats = 4;
  fdRounds = 3;
  // Rolls in one turn; the last one scores the hand.
  fdMaxRolls = 3;
  // The hands, worst first (fdHandOf); fdPoints gives each its score.
  fdNothing = 0;
  fdOnePair = 1;
  fdTwoPairs = 2;
  fdThreeOfAKind = 3;
  fdStraight = 4;
  fdFullHouse = 5;
  fdFourOfAKind = 6;
  fdFiveOfAKind = 7;
  // The status fields (fdWriteStatusOf): each a factor of the one status value.
  fdSeatUnit = 1;
  fdRollUnit = 8;
  fdRoundUnit = 32;
  fdFaceUnit = 128;
  fdLastSeatUnit = 4194304;
  fdLastHandUnit = 33554432;
  fdOutcomeUnit = 536870912;
  // The outcomes in the status.
  fdPlaying = 0;
  fdOver = 1;

var
  fdData: TDiceExData;
  fdScreen: TGameRoomInterf;
  fdStatus: TLabel;
  fdRollButton, fdStopButton: TButton;

function fdRow: TDiceExDataItem;
begin
  result := TDiceExDataItem(custom.dice);
end;

// The five dice of the row; a row emptied by a new game's reset gets them again (on an instance
// that received the words, the dice are made for them without new words).
procedure fdEnsureDice;
begin
  while fdData.Count < fdDiceCount do
    fdRow().add(0);
end;

// The face die i shows, 0 while it rolls.
function fdFace(i: integer): integer;
var
  d: TDice;
begin
  result := 0;
  d := fdRow().get(i);
  if d.rolled then
    result := d.value;
end;

// How many dice show face f.
function fdCountOf(f: integer): integer;
var
  i: integer;
begin
  result := 0;
  for i := 0 to fdDiceCount - 1 do
    if fdFace(i) = f then
      result := result + 1;
end;

// The score of a hand.
function fdPoints(hand: integer): integer;
begin
  result := 0;
  if hand = fdOnePair then
    result := 5
  else if hand = fdTwoPairs then
    result := 10
  else if hand = fdThreeOfAKind then
    result := 15
  else if hand = fdStraight then
    result := 25
  else if hand = fdFullHouse then
    result := 30
  else if hand = fdFourOfAKind then
    result := 40
  else if hand = fdFiveOfAKind then
    result := 50;
end;

function fdHandName(hand: integer): string;
begin
  if hand = fdOnePair then
    result := Lang.fd_hand_1
  else if hand = fdTwoPairs then
    result := Lang.fd_hand_2
  else if hand = fdThreeOfAKind then
    result := Lang.fd_hand_3
  else if hand = fdStraight then
    result := Lang.fd_hand_4
  else if hand = fdFullHouse then
    result := Lang.fd_hand_5
  else if hand = fdFourOfAKind then
    result := Lang.fd_hand_6
  else if hand = fdFiveOfAKind then
    result := Lang.fd_hand_7
  else
    result := Lang.fd_hand_0;
end;

// The faces the dice show, packed three bits a die (the first die lowest), 0 for a rolling die.
function fdPackedFaces: integer;
var
  i, mult: integer;
begin
  result := 0;
  mult := 1;
  for i := 0 to fdDiceCount - 1 do
  begin
    result := result + fdFace(i) * mult;
    mult := mult * 8;
  end;
end;

// --- The status ---

// The status: the seat to move (or 0), its rolls, the round, the five faces, the seat that
// scored last with its hand + 1 (0 for none), and the outcome.
procedure fdWriteStatusOf(lastSeat, lastHand, outcome: integer);
var
  p: TPlayer;
  seat, rolls: integer;
begin
  p := custom.activeplayer;
  seat := 0;
  rolls := 0;
  if p <> nil then
  begin
    seat := p.realIndex + 1;
    rolls := p.rolls;
  end;
  game.Status := seat * fdSeatUnit + rolls * fdRollUnit + custom.round * fdRoundUnit + fdPackedFaces() * fdFaceUnit
    + lastSeat * fdLastSeatUnit + (lastHand + 1) * fdLastHandUnit + outcome * fdOutcomeUnit;
end;

procedure fdWriteStatus;
begin
  fdWriteStatusOf(0, -1, fdPlaying);
end;

// Whether the seat (realIndex + 1) is the local player's.
function fdIsMe(seat: integer): boolean;
begin
  result := (seat > 0) and (game.myPlayer <> nil) and (game.myPlayer.realIndex = seat - 1);
end;

// A seat's name; a bot's seat has none once the game is over, and is named by its number.
function fdName(seat: integer): string;
var
  p: TPlayer;
begin
  result := '';
  p := game.PlayerByRealIndex(seat - 1);
  if p <> nil then
    result := p.Name;
  if result = '' then
    result := Format(Lang.fd_seat, [seat]);
end;

function fdTotal(seat: integer): integer;
var
  p: TPlayer;
begin
  result := 0;
  p := game.PlayerByRealIndex(seat - 1);
  if p <> nil then
    result := p.score;
end;

// The faces of a status value as digits: "3, 3, 5, 1, 6".
function fdFacesText(faces: integer): string;
var
  i: integer;
begin
  result := '';
  for i := 0 to fdDiceCount - 1 do
  begin
    if i > 0 then
      result := result + ', ';
    result := result + IntToStr(faces mod 8);
    faces := faces div 8;
  end;
end;

// The hand of packed faces: five, four or three of a kind, a full house, a straight (five
// different faces: 1 to 5 or 2 to 6), two pairs, one pair or nothing.
function fdHandOfFaces(faces: integer): integer;
var
  counts: array of integer;
  i, f, most, pairs, threes, ones: integer;
begin
  SetLength(counts, 8);
  for i := 0 to fdDiceCount - 1 do
  begin
    f := faces mod 8;
    counts[f] := counts[f] + 1;
    faces := faces div 8;
  end;
  most := 0;
  pairs := 0;
  threes := 0;
  ones := 0;
  for f := 1 to 6 do
  begin
    if counts[f] > most then
      most := counts[f];
    if counts[f] = 2 then
      pairs := pairs + 1;
    if counts[f] = 3 then
      threes := threes + 1;
    if counts[f] = 1 then
      ones := ones + 1;
  end;
  if most = 5 then
    result := fdFiveOfAKind
  else if most = 4 then
    result := fdFourOfAKind
  else if (threes = 1) and (pairs = 1) then
    result := fdFullHouse
  else if (ones = 5) and ((counts[1] = 0) or (counts[6] = 0)) then
    result := fdStraight
  else if threes = 1 then
    result := fdThreeOfAKind
  else if pairs = 2 then
    result := fdTwoPairs
  else if pairs = 1 then
    result := fdOnePair
  else
    result := fdNothing;
end;

// The hand the dice show now.
function fdHandOf: integer;
begin
  result := fdHandOfFaces(fdPackedFaces());
end;

// The winners' text once the game is over: the highest total, one seat or several sharing it.
function fdOverText: string;
var
  i, best, n, mine: integer;
  names: string;
  p: TPlayer;
begin
  best := -1;
  for i := 1 to fdMaxSeats do
    if game.PlayerByRealIndex(i - 1) <> nil then
      if fdTotal(i) > best then
        best := fdTotal(i);
  names := '';
  n := 0;
  mine := 0;
  for i := 1 to fdMaxSeats do
  begin
    p := game.PlayerByRealIndex(i - 1);
    if p <> nil then
      if fdTotal(i) = best then
      begin
        n := n + 1;
        if fdIsMe(i) then
          mine := i;
        if names <> '' then
          names := names + ' ' + Lang.fd_and + ' ';
        names := names + fdName(i);
      end;
  end;
  if n > 1 then
    result := Format(Lang.fd_shared, [names, best])
  else if mine > 0 then
    result := Format(Lang.fd_won_mine, [best])
  else
    result := Format(Lang.fd_won, [names, best]);
end;

// The text of a status value: the hand scored last, then whose roll it is and what the dice
// show, or the winners.
function fdStatusText(status: int64): string;
var
  seat, rolls, round, faces, lastSeat, lastHand, outcome: integer;
  turn: string;
begin
  seat := status mod 8;
  rolls := (status div fdRollUnit) mod 4;
  round := (status div fdRoundUnit) mod 4;
  faces := (status div fdFaceUnit) mod 32768;
  lastSeat := (status div fdLastSeatUnit) mod 8;
  lastHand := (status div fdLastHandUnit) mod 16 - 1;
  outcome := (status div fdOutcomeUnit) mod 4;
  result := '';
  if (lastSeat > 0) and (lastHand >= 0) then
  begin
    if fdIsMe(lastSeat) then
      result := Format(Lang.fd_scored_mine, [fdPoints(lastHand), fdFacesText(faces), fdHandName(lastHand),
        fdTotal(lastSeat)])
    else
      result := Format(Lang.fd_scored, [fdName(lastSeat), fdPoints(lastHand), fdFacesText(faces),
        fdHandName(lastHand), fdTotal(lastSeat)]);
  end;
  turn := '';
  if outcome = fdOver then
    turn := fdOverText()
  else if (seat > 0) and (rolls = 0) and fdIsMe(seat) then
    turn := Format(Lang.fd_turn_mine, [round])
  else if (seat > 0) and (rolls = 0) then
    turn := Format(Lang.fd_turn, [round, fdName(seat)])
  else if (seat > 0) and fdIsMe(seat) then
    turn := Format(Lang.fd_hand_mine, [rolls, fdFacesText(faces), fdHandName(fdHandOfFaces(faces)),
      fdPoints(fdHandOfFaces(faces))])
  else if seat > 0 then
    turn := Format(Lang.fd_hand, [fdName(seat), rolls, fdFacesText(faces), fdHandName(fdHandOfFaces(faces)),
      fdPoints(fdHandOfFaces(faces))]);
  if (result <> '') and (turn <> '') then
    result := result + '. ' + turn
  else
    result := result + turn;
end;

// The text of one field of the status line: the main field holds the whole game state.
function fdFieldText(status: int64; main: boolean): string;
begin
  result := '';
  if main and (status <> 0) then
    result := fdStatusText(status);
end;

// --- The serving instance's steps (trusted: the move query is not asked) ---

// A new game: the first round, every seat without points or rolls, the first seat to roll.
procedure fdNewGame;
var
  i: integer;
  q: TPlayer;
begin
  custom.round := 1;
  for i := 0 to fdMaxSeats - 1 do
  begin
    q := game.PlayerByRealIndex(i);
    if q <> nil then
    begin
      q.score := 0;
      q.rolls := 0;
      q.stop := 0;
    end;
  end;
  game.Status := 0;
  custom.activeplayer := game.nextPlayer(nil, 0, 0);
  fdWriteStatus();
end;

// The end: the highest total wins (equal totals share the win), the others lose.
procedure fdGameOver;
var
  i, best: integer;
  q: TPlayer;
begin
  best := -1;
  for i := 0 to fdMaxSeats - 1 do
  begin
    q := game.PlayerByRealIndex(i);
    if q <> nil then
      if q.score > best then
        best := q.score;
  end;
  for i := 0 to fdMaxSeats - 1 do
  begin
    q := game.PlayerByRealIndex(i);
    if q <> nil then
      if q.score = best then
        q.winner
      else
        q.suspend(true);
  end;
end;

// The active player's hand scores; the next seat rolls, a new round starts after the last seat,
// and the game ends after the last round.
procedure fdScore(p: TPlayer);
var
  hand: integer;
  nxt: TPlayer;
begin
  hand := fdHandOf();
  p.score := p.score + fdPoints(hand);
  p.stop := 0;
  fdRow().unselectAll;
  nxt := game.nextPlayer(p, 0, 0);
  if (nxt <> nil) and (nxt.realIndex <= p.realIndex) then
    custom.round := custom.round + 1;
  if (nxt = nil) or (custom.round > fdRounds) then
  begin
    custom.round := fdRounds;
    custom.activeplayer := nil;
    fdWriteStatusOf(p.realIndex + 1, hand, fdOver);
    fdGameOver();
    game.over;
  end
  else
  begin
    nxt.rolls := 0;
    custom.activeplayer := nxt;
    fdWriteStatusOf(p.realIndex + 1, hand, fdPlaying);
  end;
end;

// The roll the active player asked for: the requested dice get their faces (the selected ones,
// or all five when none is selected); the third roll scores.
procedure fdDraw(p: TPlayer);
begin
  fdRow().Roll(fdRow().firstSelected <> nil);
  p.rolls := p.rolls + 1;
  if p.rolls >= fdMaxRolls then
    fdScore(p)
  else
    fdWriteStatus();
end;

// A step the active player's instance sent: a stop scores, a roll request is drawn; a change of
// selections alone needs nothing.
procedure fdServe;
var
  p: TPlayer;
begin
  p := custom.activeplayer;
  if p = nil then
    exit;
  if (p.stop <> 0) and (p.rolls > 0) then
    fdScore(p)
  else if fdRow().requested then
    fdDraw(p);
end;

// The largest group's face: the most dice, the higher face of two groups as large.
function fdBotKeeps: integer;
var
  f: integer;
begin
  result := 6;
  for f := 6 downto 1 do
    if fdCountOf(f) > fdCountOf(result) then
      result := f;
end;

// The bot's step, one a tick of the bot timer: the first roll; then with three of a kind or
// better it stops, else it rolls again the dice outside its largest group.
procedure fdBotStep(bot: TPlayer);
var
  i, keep: integer;
begin
  if bot.rolls = 0 then
  begin
    fdRow().Roll(false);
    bot.rolls := 1;
    fdWriteStatus();
  end
  else if fdHandOf() >= fdThreeOfAKind then
    fdScore(bot)
  else
  begin
    keep := fdBotKeeps();
    for i := 0 to fdDiceCount - 1 do
      if fdFace(i) <> keep then
        fdRow().get(i).selected := true;
    fdDraw(bot);
  end;
end;

// --- The rules on the instance that writes ---

// Whether the local player moves now.
function fdMyTurn: boolean;
var
  me, active: TPlayer;
begin
  result := false;
  me := game.myPlayer;
  active := custom.activeplayer;
  if game.isStart and not game.isOver and (me <> nil) and (active <> nil) then
    result := me.realIndex = active.realIndex;
end;

// The rules as the dice data's move query: only the active player rolls, at most three times a
// turn; he selects dice between his first and his third roll; no face is written but by a roll.
// Anything else is refused on the instance that wrote it.
procedure fdMoveQuery(Sender: TObject);
var
  m: TDiceExDataMover;
  p: TPlayer;
begin
  m := TDiceExDataMover(Sender);
  p := game.myPlayer;
  m.Allow := false;
  if m.isroll and (p <> nil) and (p.rolls >= fdMaxRolls) then
    m.Error := Lang.fd_no_more_rolls
  else if not TGameRoomChanger(m.changer).isActive or (custom.activeplayer = nil) then
    m.Error := Lang.not_your_turn
  else if m.isroll then
    m.Allow := true
  else if m.isselect and (custom.activeplayer.rolls > 0) then
    m.Allow := true
  else if m.isselect then
    m.Error := Lang.fd_roll_first
  else
    m.Error := Lang.fd_only_rolls;
end;

// "roll": the first roll of a turn asks for all five dice, a later one for the selected dice.
procedure fdRollClick(Sender: TObject);
var
  me: TPlayer;
begin
  me := game.myPlayer;
  if (me = nil) or not game.isStart or game.isOver then
    exit;
  if fdMyTurn() and (me.rolls > 0) and (me.rolls < fdMaxRolls) and (fdRow().firstSelected = nil) then
    fdScreen.announcement(Lang.nothing_is_selected)
  else
    fdRow().Roll(fdRow().firstSelected <> nil);
end;

// "stop": the hand scores as it stands, after at least one roll.
procedure fdStopClick(Sender: TObject);
var
  me: TPlayer;
begin
  me := game.myPlayer;
  if (me = nil) or not game.isStart or game.isOver then
    exit;
  if not fdMyTurn() then
    fdScreen.announcement(Lang.not_your_turn)
  else if me.rolls = 0 then
    fdScreen.announcement(Lang.fd_roll_first)
  else if fdScreen.synchPrepare(true, true) then
  try
    me.stop := 1;
    fdScreen.synchDone(true);
  except
    fdScreen.synchCancel(true);
  end;
end;

// --- The view ---

// The game view: the status label, the dice panel (arrows walk the dice, Space selects), and
// the buttons "roll" and "stop". The screen has cleared its controls before a game starts: the
// view is made anew then, and brought up to date after every synchronisation.
procedure fdShowView(room: TObject);
begin
  fdScreen := TGameRoomInterf(room);
  if not Assigned(fdStatus) then
  begin
    fdEnsureDice();
    fdRow().selectMode := true;
    fdStatus := fdScreen.addLabel('fd_status', true);
    fdStatus.focusable := true;
    fdScreen.addDiceExPanel(fdRow(), 'fd_dice');
    fdRollButton := fdScreen.addButton('roll', false);
    fdRollButton.onClick := @fdRollClick;
    fdStopButton := fdScreen.addButton('stop', false);
    fdStopButton.onClick := @fdStopClick;
  end;
  if game.Status <> 0 then
    fdStatus.Caption := fdStatusText(game.Status);
  fdRollButton.Enabled := game.isStart and not game.isOver;
  fdStopButton.Enabled := game.isStart and not game.isOver;
end;
