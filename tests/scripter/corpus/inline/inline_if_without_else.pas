s := if true then 1;
// expect error: else expected at line 1
