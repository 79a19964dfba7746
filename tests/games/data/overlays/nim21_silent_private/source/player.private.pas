// A private section of no parameters: it writes nothing.
