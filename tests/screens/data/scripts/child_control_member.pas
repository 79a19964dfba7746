// A name the screen's members do not take reaches the container: a child control of that
// name.
self.addButton('ok');
print(self.ok <> nil, self.OK = self.find('ok'));
// expect: True True
