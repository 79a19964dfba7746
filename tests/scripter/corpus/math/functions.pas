// The Math and System number functions.
print(Abs(-2.5), Abs(3), Sqr(3), Sqrt(16), Power(2, 10), Power(2, -1));
print(Ceil(1.2), Ceil(-1.2), Floor(1.8), Floor(-1.2), Ceil(3), vartype(Ceil(1.2)));
print(Sign(-3.5), Sign(0), Sign(7), Sin(0), Cos(0), Tangent(0), ArcTan(1) * 4);
print(Ln(Exp(2)), Exp(0), Ln(1));
x := Floor(-1e30);
// expect: 2.5 3 9 4 1024 0.5
// expect: 2 -1 1 -2 3 3
// expect: -1 0 1 0 1 0 3.14159265358979
// expect: 2 1 0
// expect error: Invalid floating point operation
// expect error line 6
