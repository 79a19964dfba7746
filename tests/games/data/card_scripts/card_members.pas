// The card's members: "caption" (a face-down card reads the "hidden_card" text; a face with no
// card engine reads value/suit), "owner" and "prevowner" follow its moves, "defined" reads and
// shows or hides the face, "publish" and "depublish" show and hide it in the public word
// (true only when the word changed).
var c: TCard;
begin
  table.addset([[11, 3]], 1);
  c := table.get(0);
  print(c.caption, c.caption(1), c.owner = table, c.prevowner = nil);
  c.defined := True;
  print(c.defined, c.caption, c.caption(0));
  c.defined := False;
  print(c.defined, c.publish, c.defined, c.publish, c.depublish, c.depublish, c.defined);
  pile.put(c, false);
  print(c.owner = pile, c.prevowner = table, c.Index, c.globalIndex);
  c.Data := 5;
  print(c.Data, c.Value, c.Suit);
end
// expect: hidden card hidden card True True
// expect: True 11/3 11/3
// expect: False True True False True False False
// expect: True True 0 0
// expect: 5 11 3
