// An engine whose main block makes an engine over its own text nests engines until the
// guard of script calls stops it.
a := 'a := %s; THtScriptParser.Create(Format(a, [QuotedStr(a)]));';
THtScriptParser.Create(Format(a, [QuotedStr(a)]));
// expect error: Stack overflow
