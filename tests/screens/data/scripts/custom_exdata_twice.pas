// The same name gives the same object, whose variable is set again.
a := addCustomExData(' Deck ');
Deck := nil;
b := addCustomExData('DECK');
print(a = b, Deck = a);
// expect: True True
