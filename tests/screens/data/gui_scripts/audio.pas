// "audio" with a name is one sound of the screen's sound store; without, or with more
// arguments, the store itself.
print(self.audio = self.audio('a', 'b'));
print(self.audio('click') <> nil, self.audio('click') <> self.audio);
// expect: True
// expect: True True
