// Rotation is brought to quarters of a turn.
boardA.Rotation := 450;
print(boardA.Rotation);
boardA.Rotation := -90;
print(boardA.Rotation);
// expect: 90
// expect: 270
