  d;
