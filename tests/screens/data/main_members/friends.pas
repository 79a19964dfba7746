// The members of one JID take the last argument given, whatever the count; unblockuser with
// two arguments takes the first and converts the second without effect.
addFriend('a@vynd.net');
print(self.friendexists('a@vynd.net'), self.FriendExists('x', 'a@vynd.net'), self.friendexists('b@vynd.net'));
print(self.isfriendblocked('y', 'a@vynd.net'), self.isitpossibletoaddfriends('a@vynd.net'));
print(self.friendsnickname(3, 0));
print(self.blockuser('x', 'a@vynd.net'), sent());
print(self.unblockuser('a@vynd.net', 5), sent());
print(self.unblockuser('x', 'y', 'a@vynd.net'), sent());
print(self.removefromfriends('x', 'a@vynd.net'), sent());
print(self.addtofriends('b@vynd.net'), sent());
// expect: True True False
// expect: False False
// expect:
// expect: True bfriend a@vynd.net
// expect: True ufriend a@vynd.net
// expect: True ufriend a@vynd.net
// expect: True rfriend a@vynd.net
// expect: True afriend b@vynd.net
