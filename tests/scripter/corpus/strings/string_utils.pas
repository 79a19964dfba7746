// The string routines: prefixes with case (an empty start never matches, an empty end always
// does), character search, blank texts, month and day names, number reading whatever the
// settings, colours, checksums, encodings and bytes.
print(StartsWith('Hello', 'He'), StartsWith('Hello', 'he'), StartsWith('Hello', ''), AnsiStartsWith('', ''));
print(EndsWith('Hello', ''), EndsWith('Hello', 'lo'), AnsiEndsWith('Hello', 'LO'), EndsWith('', 'x'));
print(FindChar('c', 'abc', 2), FindChar('c', 'abc', 4), FindChar('a', '', 1), FindChar('b', 'abcb'), FindChar('a', 'abc', -3));
print(BlankString(''), BlankString(' ' + sLineBreak), BlankString(' x '));
print(MonthNameEn(1), MonthNameEn(12), '[' + MonthNameEn(13) + ']', DayNameEn(1), DayNameEn(7), '[' + DayNameEn(0) + ']');
print(iStrToFloat('1,5'), iStrToFloat(' -2.25'), iStrToFloat('1.5x'), iStrToFloat('1e20'), iStrToFloat('1e16'), iStrToFloat('25e-1'));
print(iStrToFloat('0.123456789'), iStrToFloat(''), iStrToFloat('-'), iStrToFloat('x1'), iStrToFloat('+.5'), iStrToFloat('1e+5'));
print(HTMLColortoHex($FF123456), HTMLColortoStr($FF123456), HTMLColortoStr($123456), HTMLColortoStr($7F0000AB));
print(CalcStrCrc32(''), CalcStrCrc32('a'), vartype(CalcStrCrc32('a')));
print(HTMLEncode('<a href="x">&</a>'), HTMLEncodeAttr('it''s "x"'), HTMLEncode('a&b', 2), HTMLEncode('it''s'));
print(HtEncodeUrl('a b/ж-_.~'));
b := StringtoBytes('AЖ');
c := Base64DecodetoBytes('AQL/');
print(b[0], b[1], c[0], c[1], c[2]);
// expect: True False False False
// expect: True True False False
// expect: 3 0 0 2 1
// expect: True True False
// expect: January December [] Mon Sun []
// expect: 1.5 -2.25 0 0 1E16 2.5
// expect: 0.12345678 0 0 0 0.5 0
// expect: 123456 #123456 #12345600 #0000ab7f
// expect: 4294967295 390611388 19
// expect: &lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt; it&#39;s &quot;x&quot; a&amp; it's
// expect: a%20b%2F%D0%B6-_.~
// expect: 65 22 1 2 255
