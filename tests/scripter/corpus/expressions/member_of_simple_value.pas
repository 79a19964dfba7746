// A member on a value that is no object and has no helper.
x := true;
print(x.Foo);
// expect error: Object instance expected. Method: Foo at line 3
// expect error line 3
