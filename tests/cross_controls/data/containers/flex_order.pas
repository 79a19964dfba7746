// flexorder and flexpriority read with arguments order the children by them: an array, several
// items (children or their names), a single one, or Null for none; names nobody has and other
// values are ignored. Without arguments they read the container's own key; assigning sets it.
p := TContainer.Create(nil);
a := p.addButton('a');
b := p.addButton('b');
c := p.addButton('c');
p.flexorder(['b', 'a']);
print(a.flexorder, b.flexorder, c.flexorder);
p.flexorder('C', 5, 'zz', a);
print(a.flexorder, b.flexorder, c.flexorder);
p.flexorder(b);
print(a.flexorder, b.flexorder, c.flexorder);
p.flexorder(Null);
print(a.flexorder, b.flexorder, c.flexorder);
p.flexpriority(['c']);
print(a.flexpriority, b.flexpriority, c.flexpriority);
p.flexorder := 4;
p.flexpriority := 2;
print(p.flexorder, p.flexpriority);
p.free;
// expect: 1 0 -1
// expect: 1 -1 0
// expect: -1 0 -1
// expect: -1 -1 -1
// expect: -1 -1 0
// expect: 4 2
