// The SysUtils number routines, with the fixed settings ("." decimals, "," thousands, "$").
wide := IntToHex(1, 2000000000); // padding is capped
print(IntToStr(-42), IntToStr64(9007199254740993), IntToHex(255, 4), IntToHex(-1, 2), IntToHex(0, 0), wide.Length);
print(StrToInt(' 12'), StrToInt('$FF'), StrToIntDef('x', 7), StrToIntDef('99999999999', 7));
print(StrToFloat('1.5e3'), StrToFloatDef('1,5', -1), StrToBool('TRUE'), StrToBool('0'), StrToBool('2'));
print(FloatToStr(0.1), FloatToStr(1e20), FloatToStr(-1.5e-5), FloatToStr(100));
print(FloatToStrF(1234567.891, 2, 15, 2), FloatToStrF(1234567.891, 3, 15, 2), FloatToStrF(-1234.5, 4, 15, 2));
print(FloatToStrF(1234.56, 1, 4, 2), FloatToStrF(-0.001, 2, 15, 2), FloatToStrF(1234.56, 0, 3, 0), FloatToStrF(12345, 2, 3, 1));
x := StrToInt('12a');
// expect: -42 9007199254740993 00FF FFFFFFFF 0 1024
// expect: 12 255 7 7
// expect: 1500 -1 True False True
// expect: 0.1 1E20 -1.5E-5 100
// expect: 1234567.89 1,234,567.89 -$1,234.50
// expect: 1.235E+03 0.00 1.23E3 1.23E4
// expect error: '12a' is not a valid integer value
// expect error line 9
