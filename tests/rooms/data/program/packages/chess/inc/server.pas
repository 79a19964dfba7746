procedure sharedServer; begin end;
