// Matching cards' own helpers, which its fragments share: the deal, the rules and their move
// query, the bot's choice, the status text and the table's keys.
const
  mcMaxPlayers = 4;
  mcHandSize = 7;
  // The moves a player's instance writes into his "move" until the serving instance applies
  // them.
  mcMovePlay = 1;
  mcMoveDraw = 2;

var
  mcCards: TCardsExData;
  mcScreen: TGameRoomInterf;

function mcDeck: TCardsExDataItem;
begin
  result := TCardsExDataItem(custom.deck);
end;

function mcCenter: TCardsExDataItem;
begin
  result := TCardsExDataItem(custom.center);
end;

function mcHand(p: TPlayer): TCardsExDataItem;
begin
  result := TCardsExDataItem(p.cards);
end;

// The card engine that names and draws the cards, made once on each instance. For a deal on an
// instance that holds no cards yet it also makes the 52 cards (ace to king of every suit), all in
// the deck; otherwise (a resumed game, an instance that receives the cards) it adds none: the
// cards are those of the words the instance has.
procedure mcMakeDeck(deal: boolean);
begin
  if deal and (addCardsExData('cards').Count = 0) then
    mcDeck().cardsGameEngine([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], 1)
  else if mcDeck().engine = nil then
    mcDeck().cardsGameEngine([], 1);
end;

// Whether a card may go on top of another: the same value or the same suit.
function mcMatches(card, top: TCard): boolean;
begin
  result := false;
  if (card <> nil) and (top <> nil) then
    result := (card.Value = top.Value) or (card.Suit = top.Suit);
end;

// A new game: the deck shuffled, seven cards to every seat in turn, the top card face up on the
// table, and the first seat moves.
procedure mcDeal;
var
  i, k: integer;
  p: TPlayer;
begin
  mcMakeDeck(true);
  mcDeck().shuffle;
  for k := 1 to mcHandSize do
    for i := 0 to mcMaxPlayers - 1 do
    begin
      p := game.PlayerByRealIndex(i);
      if p <> nil then
        mcHand(p).put(mcDeck().get(), true);
    end;
  mcCenter().put(mcDeck().get(), true);
  custom.activeplayer := game.nextPlayer(nil, 0, 0);
end;

// An empty deck takes the cards of the table below its top card, face down, shuffled.
procedure mcRefill;
begin
  if (mcDeck().count = 0) and (mcCenter().count > 1) then
  begin
    while mcCenter().count > 1 do
      mcDeck().put(mcCenter().get(0), false);
    mcDeck().shuffle;
  end;
end;

// The game status from the deck, the table's top card and the active player.
procedure mcWriteStatus;
var
  p: TPlayer;
  top: TCard;
  seat, card: integer;
begin
  p := custom.activeplayer;
  seat := 0;
  if p <> nil then
    seat := p.realIndex + 1;
  top := mcCenter().get();
  card := 0;
  if top <> nil then
    card := top.globalIndex + 1;
  game.Status := mcDeck().count + card * 256 + seat * 65536;
end;

// After the active player's move (on the serving instance): with no cards left he wins and the
// game ends; otherwise the deck is refilled when it ran out and the next seat moves.
procedure mcAfterMove(p: TPlayer);
var
  i: integer;
  q: TPlayer;
begin
  if mcHand(p).count = 0 then
  begin
    p.winner;
    for i := 0 to mcMaxPlayers - 1 do
    begin
      q := game.PlayerByRealIndex(i);
      if q <> nil then
        if not q.isWinner then
          q.suspend(true);
    end;
    custom.activeplayer := nil;
    game.over;
  end
  else
  begin
    mcRefill();
    custom.activeplayer := game.nextPlayer(p, 0, 0);
  end;
  mcWriteStatus();
end;

// The bot's move on the serving instance: its first card that matches the top of the table,
// else the top card of the deck (nothing when the deck is empty: it passes).
procedure mcBotMove(bot: TPlayer);
var
  i: integer;
  card, top: TCard;
begin
  top := mcCenter().get();
  for i := 0 to mcHand(bot).count - 1 do
  begin
    card := mcHand(bot).get(i);
    if mcMatches(card, top) then
    begin
      mcCenter().put(card, true);
      bot.move := mcMovePlay;
      exit;
    end;
  end;
  if mcDeck().count > 0 then
    mcHand(bot).put(mcDeck().get(), true);
  bot.move := mcMoveDraw;
end;

// The rules as the card data's move query: only the active player moves; he plays a card of his
// hand that matches the top of the table, or draws the top card of the deck into his hand.
// Nothing else may leave or reach the deck or the table. The serving instance's own steps (the
// deal, the bots, the refill) are trusted and never asked.
procedure mcMoveQuery(Sender: TObject);
var
  m: TCardsExDataMover;
  p: TPlayer;
  top: TCard;
begin
  m := TCardsExDataMover(Sender);
  p := custom.activeplayer;
  m.Allow := false;
  if (p = nil) or not TGameRoomChanger(m.changer).isActive then
    m.Error := Lang.mc_not_your_turn
  else if m.owneris(mcHand(p)) then
    m.Allow := m.isGet or m.isPut
  else if m.owneris(mcDeck()) then
    m.Allow := m.isGet
  else if m.owneris(mcCenter()) and m.isPut then
  begin
    // The table may already show the new card on top while the change is judged.
    top := mcCenter().get();
    if top = m.card then
      top := mcCenter().get(mcCenter().count - 2);
    if mcMatches(m.card, top) then
      m.Allow := true
    else
      m.Error := Lang.mc_no_match;
  end;
end;

// The text of a status value: whose turn it is, the top card and the cards left in the deck.
function mcStatusText(status: int64): string;
var
  p: TPlayer;
  top: TCard;
  seat, card, left: integer;
  topText: string;
begin
  left := status mod 256;
  card := (status div 256) mod 256;
  seat := (status div 65536) mod 256;
  p := nil;
  if seat > 0 then
    p := game.PlayerByRealIndex(seat - 1);
  top := nil;
  if card > 0 then
    top := addCardsExData('cards').get(card - 1);
  topText := '';
  if top <> nil then
    topText := top.caption;
  if p = nil then
    result := Format(Lang.mc_status, [topText, left])
  else if (game.myPlayer <> nil) and (game.myPlayer.realIndex = p.realIndex) then
    result := Format(Lang.mc_status_mine, [topText, left])
  else
    result := Format(Lang.mc_status_turn, [p.Name, topText, left]);
end;

// The text of one field of the status line: the main field (the lowest) holds the whole game
// state; the field above it is always 0 and has no text.
function mcFieldText(status: int64; main: boolean): string;
begin
  result := '';
  if main and (status <> 0) then
    result := mcStatusText(status);
end;

// A move of the local player: written on his own instance, where the move query judges it,
// then sent as one change. A refused move is taken back and its reason said.
procedure mcMove(kind: integer; card: TCard);
var
  me: TPlayer;
begin
  me := game.myPlayer;
  if (me = nil) or not game.isStart or game.isOver then
    exit;
  // Under the lock the card's own move joins this change, and the move query judges the whole
  // change when the lock opens.
  if not mcScreen.synchPrepare(true, true) then
  begin
    mcScreen.announcement(Lang.mc_not_your_turn);
    exit;
  end;
  try
    if kind = mcMovePlay then
      mcCenter().put(card, true)
    else if mcDeck().count > 0 then
      mcHand(me).put(mcDeck().get(), true);
    me.move := kind;
    mcScreen.synchDone(true);
  except
    mcScreen.synchCancel(true);
  end;
end;

procedure mcPlayClick(Sender: TObject);
begin
  if Sender <> nil then
    mcMove(mcMovePlay, TCard(Sender));
end;

procedure mcDrawClick(Sender: TObject);
begin
  mcMove(mcMoveDraw, nil);
end;

// The table of the standard card layout: the other players' hands, the deck, the table and the
// local hand. Enter on a card of the hand plays it, Enter on the deck draws.
procedure mcShowTable(room: TObject);
var
  me: TPlayer;
begin
  mcScreen := TGameRoomInterf(room);
  mcMakeDeck(false);
  me := game.myPlayer;
  if me <> nil then
    mcHand(me).onClick := @mcPlayClick;
  mcDeck().onClick := @mcDrawClick;
  mcScreen.buildStandardGameInterface(sgiCardsDefault);
  // The deck is where a player draws: it keeps the focus by Tab during the game, which a deck's
  // panel refuses its player by default.
  mcDeck().focusablemode := fmEnableForAll;
end;
