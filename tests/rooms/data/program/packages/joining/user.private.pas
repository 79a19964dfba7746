  p;
