procedure sharedControl; begin end;
