// A script drives another engine over a script text (parsed, its main program run) through
// its host operations; the creating engine owns it.
inner := THtScriptParser.Create('var base: integer; function Twice(x: integer): integer; begin result := x * 2 + base; end; base := 1;');
print(inner.RunFunction('Twice', [20]));
inner.SetVar('shared', 'from outside');
print(inner.GetVar('shared'));
print(inner.Evaluate('Twice(5)'));
inner.free;
// expect: 41
// expect: from outside
// expect: 11
// expect error: Object THtScriptParser cannot be freed
