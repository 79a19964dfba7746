procedure ab; begin end;
