// The board (sized by the chess engine for the kind), the moves played so far for the engine's
// search, and the kind of chess, chosen in the room's settings.
self.addGlobalParam('board', cpExData, chData, false).Visible := true;
self.addGlobalParam('history', cpDynArr).Visible := false;
// The history grows with every move: the active player's own window appends his.
self._history.OnChangeQuery := @chHistoryQuery;
self.addGlobalParam('ch_kind', cpEnum, 0, true).addEnums([Lang.ch_kind_traditional,
  Lang.ch_kind_fischer_random, Lang.ch_kind_gothic, Lang.ch_kind_capablanca,
  Lang.ch_kind_capablanca_random]);
// The game status is one field of 32 bits (chWriteStatus): the last move's squares, check,
// capture, the outcome and the side that moved; the status line speaks it as one sentence.
game.statusnumbits := 32;
game.allowedCountPlayers := [2];
