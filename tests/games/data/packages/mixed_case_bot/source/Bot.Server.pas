  ok := true;  
