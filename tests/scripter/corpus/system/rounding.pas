// Round halves to even; Trunc goes toward zero; Frac keeps the sign; beyond 64 bits fails.
print(Round(2.5), Round(3.5), Round(-2.5), Round(2.6), Round(-0.5));
print(Trunc(2.9), Trunc(-2.9), Frac(2.75), Frac(-2.75));
x := Round(1e30);
// expect: 2 4 -2 3 0
// expect: 2 -2 0.75 -0.75
// expect error: Invalid floating point operation
// expect error line 4
