// The SysUtils text routines: case, comparison, quoting, file extensions, trimming.
print(AnsiUpperCase('привет'), AnsiLowerCase('ÄBC'), AnsiSameStr('a', 'A'), SameStr('a', 'a'));
print(AnsiSameText('Привет', 'ПРИВЕТ'), SameText('Привет', 'ПРИВЕТ'), SameText('abc', 'ABC'), SameText('ab', 'abc'));
print(CompareText('abc', 'ABD') < 0, CompareText('b', 'A') > 0, CompareText('aB', 'Ab'), CompareText('ab', 'a') > 0);
print(QuotedStr('it''s'), AnsiQuotedStr('say "hi"'), QuotedStr(''));
print(ChangeFileExt('dir.v1/file.txt', '.pas'), ChangeFileExt('dir.v1/file', '.pas'), ChangeFileExt('a.b.c', ''));
print('[' + Trim('  a b  ') + ']', '[' + TrimLeft('  a ') + ']', '[' + TrimRight(' a  ') + ']', '[' + Trim(sLineBreak) + ']');
// expect: ПРИВЕТ äbc False True
// expect: True False True False
// expect: True True 0 True
// expect: 'it''s' "say ""hi""" ''
// expect: dir.v1/file.pas dir.v1/file.pas a.b
// expect: [a b] [a ] [ a] []
