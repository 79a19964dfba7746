// The card data's caption script names a shown card; when it asks the same card's caption it
// gets the plain name, not a second script call. A face-down card reads "hidden_card" without
// the script. The guard is cleared when the script fails.
var c: TCard; fail: boolean;

function Named(card: TCard; mode: integer; forControl: boolean): string;
begin
  if fail then
    raise Exception.Create('no name');
  Result := 'named ' + card.caption + ' ' + IntToStr(mode);
  if forControl then
    Result := Result + ' control';
end;

begin
  fail := False;
  table.addset([[11, 3]], 1);
  c := table.get(0);
  deck.onGetCardCaption := @Named;
  print(c.caption);
  c.defined := True;
  print(c.caption, c.caption(2));
  fail := True;
  try
    print(c.caption);
  except
    print('failed');
  end;
  fail := False;
  print(c.caption);
  deck.onGetCardCaption := nil;
  print(c.caption);
end
// expect: hidden card
// expect: named 11/3 0 named 11/3 2
// expect: failed
// expect: named 11/3 0
// expect: 11/3
