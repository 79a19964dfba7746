// The System constants: a constant reads as a literal of its kind (a small integer as an
// integer, currency as a real, nil as 0).
print(MaxInt, vartype(MaxInt), MaxWord, vartype(MaxWord), MaxCurrency, vartype(MaxCurrency));
print(Pi, Pi(), vartype(sLineBreak), sLineBreak = #13#10, vartype(nil), vartype(Null));
// expect: 2147483647 3 65535 3 922337203685478 5
// expect: 3.14159265358979 3.14159265358979 258 True 3 1
