// The other game data routines need their name before anything is read.
addBoardExData();
// expect error: Parameter count mismatch for function addboardexdata
