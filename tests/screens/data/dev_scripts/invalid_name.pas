// A name that cannot be a folder name makes no loader.
d := TDialogDev.Create('../plain');
print('made');
// expect error: Invalid development folder name: ../plain
