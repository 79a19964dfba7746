print('before');
end.
print('never parsed');
// expect: before
// expect warning: Text after final end - ignored
