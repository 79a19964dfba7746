// A line the parser refuses.
x := (1 + ;
