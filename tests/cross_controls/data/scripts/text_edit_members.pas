// A text edit's members as scripts see them: the constructor's keyboard type and selection,
// autoKeyboard that reads False whatever is written, showKeyboard that changes nothing, and
// onChanged run once by a write of Text and not by the text already shown.
procedure Changed(Sender: TObject);
begin
  print('changed', TTextEdit(Sender).Text);
end;

p := TContainer.Create(nil);
e := TTextEdit.Create(p, 'name', 'abc', ktNumberPad, 1, 1);
print(e.autoSelect, e.selectionStart, e.selectionLength, e.keyboardType = ktNumberPad);
e.autoKeyboard := True;
e.showKeyboard();
print(e.autoKeyboard, e.Text);
e.onChanged := @Changed;
e.Text := 'abd';
e.Text := 'abd';
e.keyboardType := 99;
print(e.keyboardType, e.maxLength, e.Password);
p.free;
// expect: False 1 1 True
// expect: False abc
// expect: changed abd
// expect: 2 0 False
