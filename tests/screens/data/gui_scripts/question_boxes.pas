// The answers of question boxes reach the script function: Yes 1, No 0, and a box closed with
// the window's close button -1 with Cancel, 0 without.
procedure Answered(answer: integer);
begin
  print('answer', answer);
end;
answerBoxes('yes,no,closed,closed');
self.showMessageYesNoCancel('go on?', @Answered);
self.showMessageYesNoCancel('go on?', @Answered);
self.showMessageYesNoCancel('go on?', @Answered);
self.showMessageYesNo('sure?', @Answered);
// expect: answer 1
// expect: answer 0
// expect: answer -1
// expect: answer 0
