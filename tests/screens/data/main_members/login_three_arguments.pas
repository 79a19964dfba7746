// login with three arguments is not handled by the member handler.
self.login('79001112233', 1, 2);
print('not reached');
// expect error: Method login not found in class TMembersScreen
