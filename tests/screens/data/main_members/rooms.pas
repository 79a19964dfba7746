// The room starts: the server id through 64 bits to its low 32 (2^32 + 9 gives 9), 0 without
// one; ROOM_OFFLINE opens a game room offline; custom rooms take their parameters as dialogs do.
// Without arguments a room start is not handled.
r := self.startgameroom('chess');
print(r <> nil);
self.StartGameRoom('poker', ROOM_OFFLINE);
self.startchatroom('lobby', 4294967305);
self.startuserroom('mine', 3);
self.startautoroom('rcha_hall', 4);
self.startcustomroom('quiz');
self.startcustomroom('quiz2', 5, Null);
self.startcustomroom('quiz3', 6, 'x');
self.startcustomroom('quiz4', 7, ['a', 'b', 'c'], 2);
print(self.startgameroom() = nil);
// expect: room 2 [] -1
// expect: open rgam_chess_0
// expect: True
// expect: room 0 [] -1
// expect: open rgam_poker_0
// expect: room 2 [] -1
// expect: open rcha_lobby_9
// expect: room 2 [] -1
// expect: open ruse_mine_3
// expect: room 2 [] -1
// expect: open rcha_hall_4
// expect: room 2 [] -1
// expect: open rcus_quiz_0
// expect: room 2 [] -1
// expect: open rcus_quiz2_5
// expect: room 2 [x] -1
// expect: open rcus_quiz3_6
// expect: room 2 [a,b,c] 2
// expect: open rcus_quiz4_7
// expect error: Method startgameroom not found in class TMembersScreen
