// setEncodingUTF8 needs a string list: another object is refused.
v := TList.Create;
setEncodingUTF8(v);
// expect error: Invalid class typecast
