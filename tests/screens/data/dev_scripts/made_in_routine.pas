// A loader made in a routine of the script; a loader of no kind reads the folder of that name
// directly in the development folder.
function TitleOf(name: string): string;
var d: TCustomDev;
begin
  d := TCustomDev.Create(name);
  result := d.Title + ' [' + d.Description + ']';
  d.Free;
end;
print(TitleOf('base'));
print(TitleOf('absent'));
// expect: Base screen [Base description]
// expect: absent []
