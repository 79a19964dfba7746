// Helpers of the chess room's program: what the room's members are, and what a script gets
// when it tries to make a room screen of its own.
function memberCount(room: TUserRoomInterf): integer; begin Result := room.countUsers; end;
function memberId(room: TUserRoomInterf; i: integer): cardinal;
var u: TUser;
begin
  u := room.Users(i);
  Result := u.ID;
end;
procedure makeRoomScreen; var r: TUserRoomInterf; begin r := TUserRoomInterf.Create(); end;
