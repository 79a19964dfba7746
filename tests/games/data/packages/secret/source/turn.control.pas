result := true;
