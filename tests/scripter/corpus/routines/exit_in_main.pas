print('a');
exit(5);
// expect: a
// expect error: No Result variable found for exit()
