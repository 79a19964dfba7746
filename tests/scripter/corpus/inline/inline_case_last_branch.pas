s := case 1 of 1: 'a' end;
// expect error: Expression expected at line 1
