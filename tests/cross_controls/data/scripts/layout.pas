// The published layout properties: lengths in points, 1e21 for what is unset, limits and
// margins made undefined by 0 (limits) or a negative number (margins), native sizes truncated;
// an enumeration property keeps its value when given a number that names none of its values.
c := TCustomControl.Create(nil);
print(c.MaxWidth, c.FlexBasis, c.MarginTop);
c.MaxWidth := 100;
print(c.MaxWidth);
c.MaxWidth := 0;
print(c.MaxWidth);
c.MarginLeft := -1;
print(c.MarginLeft);
c.MarginLeft := 0;
c.MarginStop := 2.5;
print(c.MarginLeft, c.MarginStop);
c.Width := 10.9;
c.Height := 4.2;
c.Left := -3.7;
print(c.Width, c.Height, c.Left, c.CalculatedWidth, c.CalculatedHeight);
c.FlexGrow := 2;
c.FlexShrink := 0;
c.FlexBasis := 30;
print(c.FlexGrow, c.FlexShrink, c.FlexBasis);
c.PositionType := 1;
c.AlignSelf := 2;
c.Direction := 2;
print(c.PositionType, c.AlignSelf, c.Direction);
c.PositionType := 9;
c.Direction := -1;
print(c.PositionType, c.Direction);
c.Data := 'kept';
print(c.Data);
c.free;
// expect: 1E21 1E21 1E21
// expect: 100
// expect: 1E21
// expect: 1E21
// expect: 0 2.5
// expect: 10 4 -3 10 4
// expect: 2 0 30
// expect: 1 2 2
// expect: 1 2
// expect: kept
