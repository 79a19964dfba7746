// setEncodingUTF8 needs a string list: a value that is no object is refused.
v := 1;
setEncodingUTF8(v);
// expect error: Object instance expected
