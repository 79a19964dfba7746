procedure dealCards; begin end;
