// A loader made in the script's main block reads the title, description and content folder of
// its kind's folder of that name.
d := TDialogDev.Create('plain');
print(d.Title, d.Description = '', d.contentPath = devRoot() + '/dlgs/plain/content');
d.Free;
// expect: Plain True True
