// cachedialogexists: with a name alone the cached package is enough; with the data flag the
// data file of the parameters' identity must be there too, the parameters and their count
// taken as startdialog takes them. cachegameroomexists takes one name; with two arguments it
// is not handled.
cacheFile('dlgs_quiz.cin');
print(self.cachedialogexists('quiz'), self.cachedialogexists('quiz', true), self.cachedialogexists('other'));
cacheFile('dlgs_quiz' + paramsSuffix(['a', 'b'], 1) + '.cda');
print(self.cachedialogexists('quiz', true, ['a', 'z'], 1), self.cachedialogexists('quiz', true, ['a', 'z']));
print(self.CacheDialogExists('quiz', 1, 'a'), self.cachedialogexists('quiz', false, Null, 0));
cacheFile('rgam_chess.cin');
print(self.cachegameroomexists('chess'), self.CACHEGAMEROOMEXISTS('poker'));
print(self.cachegameroomexists('chess', 1));
// expect: True False False
// expect: True False
// expect: True True
// expect: True False
// expect error: Method cachegameroomexists not found in class TMembersScreen
