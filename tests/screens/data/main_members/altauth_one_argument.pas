// altauth with one argument is not handled.
self.altauth(0);
// expect error: Method altauth not found in class TMembersScreen
