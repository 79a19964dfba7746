  a;
