// The parts of a date and the bounds of its year, month and week (weeks start on Monday).
d := EncodeDate(2021, 3, 4) + EncodeTime(5, 6, 7, 8);
print(YearOf(d), MonthOf(d), DayOf(d), HourOf(d), MinuteOf(d), SecondOf(d), MillisecondOf(d), WeekOf(d));
f := 'dd.mm.yyyy hh:nn:ss.zzz';
print(FormatDateTime(f, StartOfTheYear(d)), '|', FormatDateTime(f, EndOfTheYear(d)));
print(FormatDateTime(f, StartOfTheMonth(d)), '|', FormatDateTime(f, EndOfTheMonth(d)));
print(FormatDateTime(f, StartOfTheWeek(d)), '|', FormatDateTime(f, EndOfTheWeek(d)));
print(DaysInYear(d), DaysInAYear(2000), DaysInAYear(1900), DaysInMonth(d), DaysInAMonth(2024, 2));
print(MonthsBetween(EncodeDate(2020, 1, 31), EncodeDate(2020, 2, 29)), MonthsBetween(d, EncodeDate(2020, 3, 5)));
print(YearOf(EncodeDate(1899, 12, 29) - 0.5), DayOf(-1.5), HourOf(-1.5));
// expect: 2021 3 4 5 6 7 8 9
// expect: 01.01.2021 00:00:00.000 | 31.12.2021 23:59:59.999
// expect: 01.03.2021 00:00:00.000 | 31.03.2021 23:59:59.999
// expect: 01.03.2021 00:00:00.000 | 07.03.2021 23:59:59.999
// expect: 365 366 365 31 29
// expect: 1 11
// expect: 1899 29 12
