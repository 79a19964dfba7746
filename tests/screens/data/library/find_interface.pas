// findInterface takes a Unicode text as the key of an open screen and anything else as a room's
// server id; LowerCase gives a wide string, so a number in it finds the room.
print(findInterface('dlgs_test_1') = self, findInterface('rgam_cards_0') <> nil, findInterface('dlgs_test') = nil);
print(findInterface(77) <> nil, findInterface(78) = nil, findInterface(LowerCase('77')) <> nil);
print(typeCode(LowerCase('A')), typeCode(UpperCase('a')), typeCode(Copy('ab', 1)));
// expect: True True True
// expect: True True True
// expect: 8 8 258
