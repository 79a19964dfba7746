// RoundTo rounds halves to even, SimpleRoundTo away from zero; ADigit defaults to -2.
print(RoundTo(2.125, -2), SimpleRoundTo(2.125, -2), RoundTo(-2.125), SimpleRoundTo(-2.125));
print(RoundTo(1250, 2), SimpleRoundTo(1250, 2), RoundTo(1234.5678, 0), RoundTo(7, -1));
// expect: 2.12 2.13 -2.12 -2.13
// expect: 1200 1300 1235 7
