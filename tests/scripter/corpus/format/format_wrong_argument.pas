// A placeholder whose argument is of another kind raises the formatting error.
print(Format('%d', MakeArray('x')));
// expect error: Format '%d' invalid or incompatible with argument
// expect error line 2
