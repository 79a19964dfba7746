// Explode with one argument names its whole declaration.
Explode(',');
// expect error: Parameter count mismatch for function explode(const separator, s: string; limit: longint = 0): array of string
