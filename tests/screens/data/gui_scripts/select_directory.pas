// "selectdirectory" runs its function only with a folder the user confirmed; the caption and
// the start folder may be left out, and without a function the chooser does not open.
procedure Chosen(folder: string);
begin
  print('chosen', folder);
end;
folderAnswers('/srv/music||/srv/x');
self.selectdirectory(@Chosen, 'Where?', '/srv');
self.selectdirectory(@Chosen, 'Where?');
self.selectdirectory(nil);
self.selectdirectory(@Chosen);
print(folderChoices());
// expect: chosen /srv/music
// expect: chosen /srv/x
// expect: Where?:/srv Where?: :
