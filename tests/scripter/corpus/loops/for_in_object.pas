// An object whose class has no enumerator cannot be walked.
for x in MakeObject() do
  print(x);
// expect error: No enumerator found for class TObject at line 2
