// "downloadfile" with one argument is not the screen's member, and the screen base is not
// asked for it: the child control of that name does not answer.
self.addButton('downloadfile');
self.downloadfile(nil);
// expect error: Method downloadfile not found in class TScriptedGuiScreen
