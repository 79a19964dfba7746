// Dates are built, formatted and read with the fixed settings, also before 1899-12-30.
d := EncodeDate(2021, 3, 4) + EncodeTime(5, 6, 7, 8);
print(vartype(d), DateToStr(d), TimetoStr(d));
print(FormatDateTime('dddd, d mmmm yyyy hh:nn:ss.zzz', d));
print(FormatDateTime('c', EncodeDate(2021, 3, 4)), '|', FormatDateTime('h:nn am/pm', d));
old := EncodeDate(1899, 12, 29);
print(old, DateToStr(old), DateToStr(EncodeDate(1, 1, 1)), DayOfWeek(old));
print(FormatDateTime('dd.mm.yyyy hh:nn', StrToDateTime('28.12.1899 18:30')));
print(DateToStr(StrToDate('31.12.1800')), TimetoStr(StrToTime('7:08 PM')));
print(DateToStr(IncMonth(EncodeDate(2020, 1, 31), 1)), DayOfWeek(EncodeDate(2000, 1, 2)));
print(FormatDateTime('yyyy-mm-dd hh:nn:ss', StrToDateFmt('04.03.2021 05:06:07')));
print(DateToStr(StrToDateFmt('04.03.2021')), DateToStr(StrToDateFmt('2021/03/04', 'yyyy/mm/dd')));
print(vartype(Now()), vartype(Date()), CurrentYear() >= 2024, TimetoStr(Date()));
// expect: 7 04.03.2021 05:06:07
// expect: Thursday, 4 March 2021 05:06:07.008
// expect: 04.03.2021 | 5:06 am
// expect: 1899-12-29 29.12.1899 01.01.0001 6
// expect: 28.12.1899 18:30
// expect: 31.12.1800 19:08:00
// expect: 29.02.2020 1
// expect: 2021-03-04 05:06:07
// expect: 04.03.2021 04.03.2021
// expect: 7 7 True 00:00:00
