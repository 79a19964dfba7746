// The test service's main screen, which its main package brings once a user has signed in:
// who is signed in, their friends from the service's roster, and the way to sign out. Test
// content for the client's tests; the real service sends its own.
var
  user: TLabel;
  caption: TLabel;
  friends: TListView;

procedure SignOut(Sender: TObject);
begin
  Drazo().Logout();
end;

begin
  self.Title := 'main_title';
  // One control under the other, in the order a screen reader reads them.
  self.FlexDirection := fdColumn;
  // The user's record came with this package.
  user := self.addLabel('signed_in_as', true);
  user.Caption := replace(Lang.signed_in_as, '%s', Me.Name);
  user.MinHeight := 40;
  // The list is named by the label before it, which screen readers read with the list.
  caption := self.addLabel();
  caption.Caption := Lang.friends;
  friends := self.addListView('friends', ['friend_name', 'friend_status'], [], -1, 200, 120);
  caption.focusControl := friends;
  Drazo().friendList(friends);
  self.addButton('sign_out').onClick := @SignOut;
  // The screen opens on the friends.
  self.FocusControl := friends;
end;
