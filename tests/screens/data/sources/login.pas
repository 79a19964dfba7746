// The sign-in script of the tests: it only says that it ran.
print('login ran');
