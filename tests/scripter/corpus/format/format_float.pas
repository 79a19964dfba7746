// FormatFloat lays a real out by a picture.
print(FormatFloat('#,##0.00', 1234567.891), FormatFloat('0.###', 2.5), FormatFloat('000', 7));
print(FormatFloat('0.00;(0.00);"zero"', -1.5), FormatFloat('0.00;(0.00);"zero"', 0));
print(FormatFloat('0.0E+00', 12345), FormatFloat('0', 2.5), FormatFloat('', 0.1));
// expect: 1,234,567.89 2.5 007
// expect: (1.50) zero
// expect: 1.2E+04 3 0.1
