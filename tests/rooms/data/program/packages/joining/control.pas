  a;

