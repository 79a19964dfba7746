// login without arguments is not handled by the member handler: no registered method
// property has the name either.
self.login();
print('not reached');
// expect error: Method login not found in class TMembersScreen
