// unblockuser's second argument is converted to an integer, which a text that is no number
// cannot be.
print(self.unblockuser('a@vynd.net', 'many'));
// expect error: Could not convert variant of type (UnicodeString) into type (Integer)
