var s: string; i: integer; h: THtmlNode;
begin
  s := '<div>';
  for i := 1 to 15 do
    s := s + s;
  h := THtmlNode.Create;
  try h.Parse('<!-->' + s + 'x-->'); except end;
  try h.Parse('<!--->' + s + 'x-->'); except end;
  try h.AddHTML('<!-- --!>' + s + 'x-->'); except end;
  try h.AddHTML('<rt><div></a>' + s); except end;
  h.Free;
end
