// Helpers of the chess room's program: what the room's members are (through the class the
// program's own procedures give the room screen, and through the user room's), and what a
// script gets when it tries to make a room screen of its own.
function memberCount(room: TCustomRoomInterf): integer; begin Result := room.countUsers; end;
function memberId(room: TUserRoomInterf; i: integer): cardinal; begin Result := room.Users(i).ID; end;
procedure makeRoomScreen; var r: TUserRoomInterf; begin r := TUserRoomInterf.Create(); end;
