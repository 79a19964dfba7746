type
  TList<T> = class(TObject<T>)
    procedure Add(x: T); virtual;
  end;
  TMeta = class of TList;
  R = packed record case integer of 0: (a: byte); end;
  I = interface procedure P; end;
unit u; interface procedure P; implementation
var f = function(a: integer): integer begin end;
