
    b;
  c;
