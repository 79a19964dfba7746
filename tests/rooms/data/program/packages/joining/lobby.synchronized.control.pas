
    b;
