// "downloadfile" with a reply function: the file in the temporary folder takes the url's last
// path component, query included, or the script's name reduced to one component; the function
// gets the full path once the file arrived and nothing after a failure; without a function
// nothing is downloaded.
procedure Got(path: string);
begin
  print('got', path = tempDir() + '/b.zip?v=1', path = tempDir() + '/x');
end;
downloadAnswers('ok,ok,fail');
self.downloadfile(@Got, 'https://h.test/a/b.zip?v=1');
self.downloadfile(@Got, 'https://h.test/a/c.zip', '../x');
self.downloadfile(@Got, 'https://h.test/a/d.zip', 'd');
self.downloadfile(nil, 'https://h.test/a/e.zip');
// expect: download https://h.test/a/b.zip?v=1 b.zip?v=1
// expect: got True False
// expect: download https://h.test/a/c.zip x
// expect: got False True
// expect: download https://h.test/a/d.zip d
