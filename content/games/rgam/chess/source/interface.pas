// The game's board data, made when the screen's script starts, before the room prepares its
// parameters (its boards are added then): one field "val" of 5 bits, the piece code of each
// square, which the chess engine reads and writes. The engine names the squares and judges the
// moves; the squares' clicks pick and play.
chData := addBoardExData('board');
chData.addData('val', 5);
