// A sign-in script that does not compile.
x := (1 + ;
