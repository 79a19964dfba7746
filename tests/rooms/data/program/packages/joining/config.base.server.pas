  s;
