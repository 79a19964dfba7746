// Format takes its values from an array: integers (64-bit ones whole), reals and texts, with
// indexes, widths and precisions.
print(Format('%d-%s', MakeArray(5, 'x')));
print(Format('[%4d|%-4d|%.3d]', [7, 7, 7]));
big := 5000000000;
print(Format('%d %x', [big, 255]));
print(Format('%.2f %8.3f %e', [3.14159, 2.5, 1000.0]));
print(Format('%n %m', [1234567.5, 1234.5]));
print(Format('%1:s/%0:s %s', ['a', 'b', 'c']));
print(Format('%s=%s', ['flag', true]));
print(Format('%d%%', [50]));
// expect: 5-x
// expect: [   7|7   |007]
// expect: 5000000000 FF
// expect: 3.14    2.500 1.00000000000000E+003
// expect: 1,234,567.50 $1,234.50
// expect: b/a b
// expect: flag=True
// expect: 50%
