// The cards unit's constants and enumerations: the status values, the card move's modes, the
// card values and the suits with their numbers.
begin
  print(exdata_status_deck_creation, exdata_status_shuffle, exData_status_deck_shuffle);
  print(cmGet, cmPut, cmData);
  print(cvAce, cvTwo, cvSix, cvTen, cvJack, cvQueen, cvKing, cvJoker);
  print(csSpade, csClub, csDiamond, csHeart);
  print(cgeCustom);
end
// expect: 1 2 2
// expect: 0 1 2
// expect: 0 1 5 9 10 11 12 13
// expect: 0 1 2 3
// expect: 0
