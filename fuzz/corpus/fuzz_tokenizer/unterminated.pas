x := 'unterminated
line