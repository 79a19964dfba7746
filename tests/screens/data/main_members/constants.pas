// The friend filter flags and the offline room's server id: ROOM_OFFLINE is the largest
// 32-bit signed value, not -1.
print(ffOffline, ffOnline, ffSite, ffNoauth, ffBlocked);
print(ROOM_OFFLINE, ROOM_OFFLINE = -1, ROOM_OFFLINE > 0);
// expect: 1 2 4 8 16
// expect: 2147483647 False True
