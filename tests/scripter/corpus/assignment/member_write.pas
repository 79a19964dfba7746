// A member of an object that nothing serves cannot be written.
o := MakeObject();
o.Caption := 'x';
// expect error: Property 'Caption' not found or is read-only at line 3
// expect error line 3
