custom.heap := 1;
