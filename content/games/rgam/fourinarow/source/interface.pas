// The game's board data, made when the screen's script starts, before the room prepares its
// parameters (its boards are added then): one field "disc" of 2 bits (0 empty, 1 the first
// player's, 2 the second player's), the squares' captions and the move query of the rules.
firData := addBoardExData('board');
firData.addData('disc', 2);
firData.onGetSquareCaption := @firSquareCaption;
firData.onMoveQuery := @firMoveQuery;
