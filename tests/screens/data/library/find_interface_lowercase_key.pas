// A key lower-cased with LowerCase is taken as a number, and a key is no number.
findInterface(LowerCase('DLGS_TEST_1'));
// expect error: Could not convert variant of type (OleStr) into type (Int64)
