// decodeDate and decodeTime encode with three or four arguments and split with four or five;
// invalid parts give now (the fixed clock) and 0; fewer arguments give -1 (more are refused
// when the script is compiled).
print(FormatDateTime('yyyy-mm-dd', decodeDate(2024, 2, 29)));
print(FormatDateTime('yyyy-mm-dd hh:nn:ss', decodeDate(2024, 2, 30)));
print(decodeTime(25, 0, 0, 0), FormatDateTime('hh:nn:ss.zzz', decodeTime(13, 14, 15, 16)));
decodeDate(decodeDate(1999, 12, 31), y, m, d);
decodeTime(decodeTime(1, 2, 3, 4), h, n, s, z);
print(y, m, d, h, n, s, z);
print(decodeDate(1, 2), decodeDate(), decodeTime(1, 2, 3));
print(DateTimeToUnix(UnixToDateTime(86401)), DateTimeToUnix(25569.5));
// expect: 2024-02-29
// expect: 2001-02-03 04:05:06
// expect: 0 13:14:15.016
// expect: 1999 12 31 1 2 3 4
// expect: -1 -1 -1
// expect: 86401 43200
