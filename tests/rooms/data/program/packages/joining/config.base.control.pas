
    b;
  c;

