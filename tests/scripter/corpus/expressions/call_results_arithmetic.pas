// "+", "-" and "*" over the values routines give (temporaries of the evaluation) give what the
// operators give for every kind: integers wrapping at 32 bits, a double, a 64-bit integer, a
// text that concatenates or reads as a number, a variable's own value beside a call's, and
// a chain of four calls.
function Int(v: integer): integer;
begin
  result := v;
end;

function Dbl(v: double): double;
begin
  result := v;
end;

function Big(v: int64): int64;
begin
  result := v;
end;

function Txt(v: string): string;
begin
  result := v;
end;


k := 5;
print(Int(2147483647) + Int(1), Int(-2147483647) - Int(2), Int(65536) * Int(65536), Int(7) * Int(-3));
print(Int(1) + Dbl(0.5), Dbl(2.5) * Int(2), Big(4294967296) + Int(1), Int(3) - Big(5000000000));
print(Txt('ab') + Int(1), Int(1) + Txt('2'), Txt('7') - Int(2), Txt('3') * Int(4));
print(k + Int(1), Int(1) - k, Int(2) * Int(3) + Int(4) - Int(5), vartype(Int(2) + Int(3)));
// expect: -2147483648 2147483647 0 -21
// expect: 1.5 5 4294967297 -4999999997
// expect: 1 3 5 12
// expect: 6 -4 5 3
