procedure common; begin end;
