// A loader the script does not free stays until the screen goes; it is not the screen's own
// loader and puts nothing into the screen.
kept := TDialogDev.Create('own');
print(kept.Title);
// expect: own
