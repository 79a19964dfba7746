
    q;
