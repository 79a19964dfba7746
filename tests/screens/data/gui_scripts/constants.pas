// The scheme and host constants, the request statuses and orientations, and the main
// screen's orientation before any "main.ini".
print(_http + _host);
print(rsWait, rsSuccess, rsFail, omUnknown, omPortrait, omLandscape);
print(self.orientation, self.isDestructible);
// expect: https://vynd.net
// expect: 0 1 2 0 1 2
// expect: 2 False
