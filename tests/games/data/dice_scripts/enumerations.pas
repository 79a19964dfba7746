// The enumerations' values, in order.
begin
  print(Ord(dvPoints), Ord(dvArabic), Ord(dvArithmetic), Ord(dvProperties), Ord(dvCardSuits), Ord(dvCustom));
  print(Ord(dmRoll), Ord(dmChange), Ord(dmSelect));
end
// expect: 0 1 2 3 4 5
// expect: 0 1 2
