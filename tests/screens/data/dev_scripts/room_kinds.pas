// Each room kind's loader reads the folder of its kind; a folder that is missing gives the name
// as the title.
r := TCustomRoomDev.Create('x');
print(r.Title, r.contentPath = devRoot() + '/rcus/x/content');
r.Free;
r := TUserRoomDev.Create('x');
print(r.Title, r.contentPath = devRoot() + '/ruse/x/content');
r.Free;
r := TChatRoomDev.Create('x');
print(r.Title, r.contentPath = devRoot() + '/rcha/x/content');
r.Free;
r := TGameRoomDev.Create('x');
print(r.Title, r.contentPath = devRoot() + '/rgam/x/content');
r.Free;
// expect: Room X True
// expect: x True
// expect: x True
// expect: x True
