// breaks: LF CR
// A line feed followed by a carriage return is one line break, as a carriage return followed
// by a line feed is: the error reports its own line and shows that line's text.
x := 1;

y := ) ;
// expect error: ; expected but ) found at line 6
// expect line text: y := ) ;
