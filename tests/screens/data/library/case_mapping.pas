// LowerCase and UpperCase follow Unicode's case mapping in every alphabet.
print(LowerCase('ПРИВЕТ Мир'), UpperCase('привет'), LowerCase('ΑΘΗΝΑ'), UpperCase('αθηνα'), LowerCase('ÄÖÜ'));
// expect: привет мир ПРИВЕТ αθηνα ΑΘΗΝΑ äöü
