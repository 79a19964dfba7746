  s;  
