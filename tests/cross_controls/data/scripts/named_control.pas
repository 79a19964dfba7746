// A named control: its name trimmed and lower-cased, Click() runs onClick (and nothing once
// disabled), setSize fixes the size, Description takes what the base keeps (nothing), and
// onDestroy runs as the control is freed.
procedure Clicked(Sender: TObject);
begin
  print('click', TControl(Sender).Name);
end;

procedure Destroyed(Sender: TObject);
begin
  print('destroyed', TControl(Sender).Name);
end;

c := TControl.Create(nil, '  OK Button ');
print('[' + c.Name + ']');
c.onClick := @Clicked;
c.onDestroy := @Destroyed;
c.Click();
c.enabled := false;
c.Click();
c.enabled := true;
c.setSize(100, 40);
print(c.Width, c.Height, c.MinWidth, c.MinHeight, c.MaxWidth, c.MaxHeight);
c.Description := 'Sends the form';
print('[' + c.Description + ']');
c.free;
// expect: [ok button]
// expect: click ok button
// expect: 100 40 100 40 100 40
// expect: []
// expect: destroyed ok button
