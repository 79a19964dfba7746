// A text that is no date raises the conversion error.
d := StrToDate('30.02.2021');
// expect error: '30.02.2021' is not a valid date
// expect error line 2
