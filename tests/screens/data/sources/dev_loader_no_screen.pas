// A screen that is no script-built screen has no place for a development loader.
d := TDialogDev.Create('plain');
print('made');
