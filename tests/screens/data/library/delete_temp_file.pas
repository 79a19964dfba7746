// deleteTempFile reduces the name to one directly inside the temporary folder: "..\x.txt"
// deletes temp/x.txt, never the x.txt one level up; a missing file gives false.
makeFile('x.txt', 'up');
makeFile('temp/x.txt', 'in');
print(deleteTempFile('..\x.txt'), fileThere('temp/x.txt'), fileThere('x.txt'));
print(deleteTempFile('..\x.txt'), deleteTempFile('../'), fileThere('x.txt'));
// expect: True False True
// expect: False False True
