function greeting(s: string): string;
begin
  result := 'hello ' + s;
end;
