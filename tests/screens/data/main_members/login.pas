// login with one argument hands the account with code 0, with two the code through 64 bits to
// its low 32 (2^32 + 7 gives 7); the member is found in any letter case.
self.login('79001112233');
self.LOGIN('79001112233', 4294967303);
self.Login(12345, 42);
// expect: net account 79001112233 0
// expect: net account 79001112233 7
// expect: net account 12345 42
