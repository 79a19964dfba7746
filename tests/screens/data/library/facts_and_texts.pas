// Constants, enumeration texts, machine facts and the small text routines; openFile starts no
// program: a script in the temporary or the data folder, a Windows program, a missing file.
function Answer: integer;
begin
  Result := 42;
end;
function Nothing: variant;
begin
end;
print(vynd_version_num, vynd_version_str, NOTIFICATION_RATING_CHANGED, NOTIFICATION_USER_RATING_CHANGED, NOTIFICATION_NOTIFICATION);
print(userRoleToStr(1), userRoleToStr(2), userRoleToStr(3), userRoleToStr(4), userRoleToStr(9));
print(getMachineId(), '[' + getIPAddress() + ']', '[' + userName() + ']', Drazo() = nil, main() = nil, getAuthorizationCode());
print(md5('abc'), md5('ignored', 'abc') = md5('abc'));
print(Pos('lo', 'hello'), Pos('x', 'hello'), Pos('', 'a'), PosEx('l', 'hello', 4), PosEx('l', 'hello', 9), PosEx('l', 'hello', 0));
print(BoolToByte(true), BoolToByte(false), '[' + VarToStr(Nothing()) + ']', VarToStr(12), LeaveOnlyNumbers('a1-2b3'));
print(extractFileName('a/b\c.txt'), deBase64(enBase64('héllo')), decryptString(encryptString('secret', 'pw'), 'pw'));
print(checkNickname('Good Name'), checkNickname('ab'), trimCoinLeft('Hello. World', 'Hello. There'));
print(equals(lang('en'), self.lang), isAccessibilityEnabled(), isFullWebbrowser(), copyToClipboard('clip'));
print(extractResult(@Answer));
setEncodingUTF8(TStringList.Create);
Beep();
print(beeps());
script := '#!/bin/sh' + #10 + 'exit 0' + #10;
print(openUrl('ftp://x'), openFile(makeFile('temp/run.sh', script)), openFile(makeProgramImage('data/app.exe')));
print(openFile(makeFile('data/run.sh', script)), openFile(makeFile('data/args.sh', script), '-x "a b"'), openFile('data/none.sh'));
// expect: 16779527 1.0.9.7 ratingchanged userratingchanged notification
// expect: userrole_user userrole_moder userrole_admin userrole_manager userrole_user
// expect: 1546576149 [] [] True True 0
// expect: 900150983CD24FB0D6963F7D28E17F72 True
// expect: 4 0 0 4 0 0
// expect: 1 0 [] 12 123
// expect: c.txt héllo secret
// expect:  too_short#nickname World
// expect: True False False clip
// expect: 42
// expect: 1
// expect: False False False
// expect: False False False
