// The status text of the tests: each call adds its value (and "main" for the main field) to
// the record; a field of 13 raises, a field of 0 has no text.
var
  probeCalls: string;

function probeStatusText(status: int64; main: boolean): string;
begin
  probeCalls := probeCalls + IntToStr64(status);
  if main then
    probeCalls := probeCalls + ' main';
  probeCalls := probeCalls + ';';
  if status = 13 then
    raise Exception.Create('status 13');
  result := '';
  if status <> 0 then
    result := ' f' + IntToStr64(status) + ' ';
end;

function probeText: string;
begin
  result := probeCalls;
end;
