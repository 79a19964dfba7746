// friendexists without an argument is not handled: there is no argument to take.
print(self.friendexists());
// expect error: Method friendexists not found in class TMembersScreen
