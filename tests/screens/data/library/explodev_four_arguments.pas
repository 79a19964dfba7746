// Explodev with four arguments names its own declaration.
Explodev(',', 'a', 1, 2);
// expect error: Parameter count mismatch for function explodeV(const separator, s: string; limit: longint = 0): array of variant
