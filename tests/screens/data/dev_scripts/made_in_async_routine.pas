// A loader made by an asynchronous routine on its worker belongs to the same screen.
function Work: string;
var d: TDialogDev;
begin
  d := TDialogDev.Create('plain');
  result := d.Title;
  d.Free;
end;
procedure Done(title: string);
begin
  print('done', title);
end;
Async(@Work, @Done);
// expect: done Plain
