// The control's start refuses while a test asks it to.
if startRefused = true then
  raise Exception.Create('start_refused');
