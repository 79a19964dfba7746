// A script error ends the run; the transcript follows all the same.
print('before');
print(StrToInt('seven'));
print('after');
