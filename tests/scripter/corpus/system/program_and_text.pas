// No command-line parameter is interpreted: ParamStr(0) is the program, the others are
// empty, and ParamCount yields no value. UTF8Encode gives the bytes as an 8-bit string; UTF8Decode brings the text back.
c := 5;
c := ParamCount();
print(ParamStr(0) <> '', '[' + ParamStr(1) + ']', '[' + ParamStr(-1) + ']', vartype(c));
s := 'Привет, мир';
e := UTF8Encode(s);
print(vartype(e), UTF8Decode(e) = s, UTF8Decode(s) = s, UTF8Decode(UTF8Encode('')) = '');
// expect: True [] [] 0
// expect: 256 True True True
