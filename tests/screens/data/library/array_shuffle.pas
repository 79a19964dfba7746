// arrayShuffle draws every order of three elements equally often: 60,000 shuffles with a
// seeded generator stay within the chi-square bound of five degrees of freedom at p = 0.001
// (20.52). Two elements come out in both orders, and shorter arrays stay as they are.
seedRandom(2024);
counts := [0, 0, 0, 0, 0, 0];
for i := 1 to 60000 do
begin
  a := [1, 2, 3];
  arrayShuffle(a);
  k := (a[0] - 1) * 2 + Iif(a[1] < a[2], 0, 1);
  counts[k] := counts[k] + 1;
end;
chi := 0.0;
for k := 0 to 5 do
  chi := chi + (counts[k] - 10000) * (counts[k] - 10000) / 10000;
print(chi < 20.52, counts[0] + counts[1] + counts[2] + counts[3] + counts[4] + counts[5]);
swapped := 0;
for i := 1 to 40 do
begin
  a := [1, 2];
  arrayShuffle(a);
  if a[0] = 2 then
    swapped := swapped + 1;
end;
print(swapped > 0, swapped < 40);
a := [5];
arrayShuffle(a);
e := [];
arrayShuffle(e);
print(Implodev(',', a), Length(e));
// expect: True 60000
// expect: True True
// expect: 5 0
