// The file built-ins through scripts: every one refuses paths outside the gate, TFile, TPath
// and TDirectory work on the admitted folders, the SysUtils routines and FileOpen's handle
// table, and TStrings' files.
#include "core/VariantConvert.h"
#include "scripter/FileAccess.h"
#include "scripter/io/ScriptFileHandles.h"
#include "tests/scripter/io/ScriptFilesFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Scripts run against a folder layout and are judged both by the variables they leave behind and
// by what lies on disk afterwards. A test first writes its input files, then passes script text to
// run, result or errorOf, which put the base folder in place of "$B" and use a new engine per
// call. Tests that need several variables hold on to the engine from run and query it with GetVar.
// The whole-file reader and the bounded handle table are also called directly from C++, where a
// script could not show buffer capacity or reach the limit as plainly.
class FileBuiltins : public TScriptFilesFixture {};

TEST_F(FileBuiltins, EveryBuiltinRefusesPathsOutsideTheGate)
{
  write(u"dev/a.txt"_s);
  write(u"data/0123456789ABCDEF0123456789ABCDEF01234567.key"_s, "token");
  // The planted folder repeats names found under data, but with other contents. If TDirectory.Copy
  // from dev/planted into data were let through, device.key and config/app.ini would read
  // "planted" instead of "x" at the end of the test.
  write(u"dev/planted/device.key"_s, "planted");
  write(u"dev/planted/config/app.ini"_s, "planted");
  // Routines with two paths need a row for each side. TFile.Copy appears once with an admitted
  // source and a refused target, and once with a refused source and an admitted target, so
  // checking a single argument would not pass. Keep the other path admitted when adding rows, or
  // the row no longer tells which side was refused.
  const QString cases[] = {
      u"DeleteFile('$B/data/device.key')"_s,
      u"DeleteFile('$B/data/0123456789ABCDEF0123456789ABCDEF01234567.key')"_s,
      u"r := DirectoryExists('$B/outside')"_s,
      u"ForceDirectories('$B/data/config/more')"_s,
      u"r := FileOpen('$B/data/device.key', 0)"_s,
      u"r := FileOpen('$B/data/device.id', 2)"_s,
      u"r := TFile.Exists('/etc/passwd')"_s,
      u"r := TFile.ReadAllText('$B/data/config/app.ini')"_s,
      u"TFile.WriteAllText('$B/outside/x.txt', 'a')"_s,
      u"TFile.AppendAllText('$B/data/logs/vynd.log', 'a')"_s,
      u"r := TFile.ReadAllBytes('$B/data/device.key')"_s,
      u"TFile.Copy('$B/dev/a.txt', '$B/outside/a.txt')"_s,
      u"TFile.Copy('$B/data/device.key', '$B/dev/stolen.key')"_s,
      u"TFile.Move('$B/dev/a.txt', '$B/../a.txt')"_s,
      u"TFile.Delete('$B/data/device.key')"_s,
      u"r := TFile.GetSize('$B/data/device.key')"_s,
      u"r := TDirectory.GetFiles('$B/data/logs')"_s,
      u"r := TDirectory.Exists('$B/outside')"_s,
      u"TDirectory.CreateDirectory('$B/outside/d')"_s,
      u"TDirectory.Delete('$B/data', true)"_s,
      u"TDirectory.Copy('$B/data', '$B/dev/copy')"_s,
      u"TDirectory.Copy('$B/dev/planted', '$B/data')"_s,
      u"TDirectory.Move('$B/dev/planted', '$B/data/planted')"_s,
      u"TDirectory.Move('$B/dev', '$B/outside/dev')"_s,
      u"var f: TIniFile; begin f := TIniFile.Create('$B/data/config/app.ini'); end"_s,
      u"var s: TStringList; begin s := TStringList.Create; s.LoadFromFile('$B/data/device.key'); end"_s,
      u"var s: TStringList; begin s := TStringList.Create; s.SaveToFile('$B/data/logs/x.log'); end"_s,
      u"var z: TZipFile; begin z := TZipFile.Create; z.Open('$B/outside/a.zip', zmWrite); end"_s,
      u"var z: TZipFile; begin z := TZipFile.Create; z.Open('$B/dev/a.zip', zmWrite);"
      u" z.Add('$B/data/device.key'); end"_s,
      u"TZipFile.ZipDirectoryContents('$B/dev/all.zip', '$B/data')"_s,
      u"TZipFile.ExtractZipFile('$B/dev/none.zip', '$B/outside')"_s,
      u"r := TZipFile.IsValid('$B/outside/a.zip')"_s,
  };
  // The errorOf call in the failure message runs the script a second time, and only if the check
  // fails, so the printed text belongs to that repeat run.
  for (const QString& script : cases)
    EXPECT_TRUE(errorOf(script).contains(u"Access denied: "_s))
        << script.toStdString() << " -> " << errorOf(script).toStdString();
  // Nothing was taken, changed or made.
  EXPECT_EQ(read(u"data/device.key"_s), "x");
  EXPECT_EQ(read(u"data/config/app.ini"_s), "x");
  EXPECT_FALSE(QFileInfo::exists(path(u"data/planted"_s)));
  // An error message alone does not prove that nothing happened first, so the disk is checked too:
  // the token survived the DeleteFile row, no key was copied into dev, and neither the outside
  // folder nor the zip target received anything.
  EXPECT_EQ(read(u"data/0123456789ABCDEF0123456789ABCDEF01234567.key"_s), "token");
  EXPECT_TRUE(read(u"dev/stolen.key"_s).isEmpty());
  EXPECT_EQ(QDir(path(u"outside"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  EXPECT_FALSE(QFileInfo::exists(path(u"dev/all.zip"_s)));
}

TEST_F(FileBuiltins, FileHelpersWorkInsideTheGate)
{
  // The order of statements matters. The directory list is taken while dev/a is the one folder
  // under dev, before ForceDirectories adds dev/x. Sizes, listings and IsEmpty are likewise
  // captured before the recursive Delete removes dev/a, since the C++ checks run after the script
  // has ended.
  const auto engine = run(uR"(
    var lines: array of string; bytes: TBytes;
    begin
      TDirectory.CreateDirectory('$B/dev/a/b');
      TFile.WriteAllText('$B/dev/a/t.txt', 'één');
      TFile.AppendAllText('$B/dev/a/t.txt', '!');
      text := TFile.ReadAllText('$B/dev/a/t.txt');
      TFile.WriteAllLines('$B/dev/a/b/l.txt', ['x', 'y']);
      lines := TFile.ReadAllLines('$B/dev/a/b/l.txt');
      lineCount := Length(lines);
      TFile.WriteAllBytes('bin', [0, 255, 10]);
      bytes := TFile.ReadAllBytes('$B/dev/bin');
      byteSum := bytes[0] + bytes[1] + bytes[2];
      size := TFile.GetSize('$B/dev/a/t.txt');
      TFile.Copy('$B/dev/a/t.txt', '$B/temp/c.txt');
      TFile.Move('$B/temp/c.txt', '$B/temp/d.txt');
      moved := TFile.Exists('$B/temp/d.txt') and not TFile.Exists('$B/temp/c.txt');
      all := TDirectory.GetFiles('$B/dev/a', '*.txt', soAllDirectories);
      top := TDirectory.GetFiles('$B/dev/a');
      dirs := TDirectory.GetDirectories('$B/dev');
      empty := TDirectory.IsEmpty('$B/dev/a/b');
      TDirectory.Delete('$B/dev/a', true);
      gone := not TDirectory.Exists('$B/dev/a');
      forced := DirectoryExists('$B/dev/x/y') ;
      ForceDirectories('$B/dev/x/y');
      forced := forced or DirectoryExists('$B/dev/x/y');
      deleted := DeleteFile('$B/temp/d.txt');
      deletedAgain := DeleteFile('$B/temp/d.txt');
      free := DiskFree(0);
    end)"_s);
  EXPECT_EQ(varToStr(engine->GetVar(u"text"_s)), u"één!"_s);
  EXPECT_EQ(varToInteger(engine->GetVar(u"lineCount"_s)), 2);
  // 0 + 255 + 10 = 265, so the middle byte comes back as 255 and not as a negative number.
  EXPECT_EQ(varToInteger(engine->GetVar(u"byteSum"_s)), 265);
  // A relative path lies inside the development folder.
  EXPECT_EQ(read(u"dev/bin"_s), QByteArray("\x00\xff\n", 3));
  // The text "één!" takes 2 + 2 + 1 + 1 = 6 bytes in UTF-8. The size therefore also shows that no
  // byte order mark was written and that the append added a single byte.
  EXPECT_EQ(varToInteger(engine->GetVar(u"size"_s)), 6);
  EXPECT_TRUE(varToBoolean(engine->GetVar(u"moved"_s)));
  // The recursive search finds a/t.txt and a/b/l.txt, while the plain listing below stays in the
  // top folder and finds t.txt alone.
  EXPECT_EQ(engine->GetVar(u"all"_s).items().size(), 2);
  EXPECT_EQ(engine->GetVar(u"top"_s).items().size(), 1);
  EXPECT_EQ(engine->GetVar(u"dirs"_s).items(), QList<TVariant>({TVariant(path(u"dev/a"_s))}));
  EXPECT_FALSE(varToBoolean(engine->GetVar(u"empty"_s)));
  EXPECT_TRUE(varToBoolean(engine->GetVar(u"gone"_s)));
  EXPECT_TRUE(varToBoolean(engine->GetVar(u"forced"_s)));
  EXPECT_TRUE(varToBoolean(engine->GetVar(u"deleted"_s)));
  // Deleting a file that is already gone gives False and does not raise, otherwise run would have
  // thrown before any check.
  EXPECT_FALSE(varToBoolean(engine->GetVar(u"deletedAgain"_s)));
  EXPECT_GT(varToInt64(engine->GetVar(u"free"_s)), 0);
}

TEST_F(FileBuiltins, ListingsLeaveOutWhatTheGateRefuses)
{
  write(u"data/langs/en.lng"_s);
  // These entries exist on disk but must not show up in a listing: two key files, one of them with
  // a hidden temporary-style name, and two links inside the admitted langs folder that lead to
  // refused places.
  write(u"data/0123456789ABCDEF0123456789ABCDEF01234567.key"_s, "token");
  write(u"data/.device.key.AbC123"_s, "key");
  link(u"data/langs/toLogs"_s, u"data/logs"_s);
  link(u"data/langs/toOutside"_s, u"outside"_s);
  struct TCase {
    const char* Name;
    QString Script;
    QStringList Listed; // inside the base folder
  };
  // A refused entry is dropped silently and the listing goes on, so a script can list data without
  // an error and see just langs and its en.lng. Asking for '*.key' by pattern gives an empty list,
  // not the names of the keys.
  const TCase cases[] = {
      {"FilesOfTheTop", u"r := TDirectory.GetFiles('$B/data')"_s, {}},
      {"FilesOfTheTree", u"r := TDirectory.GetFiles('$B/data', '*', soAllDirectories)"_s, {u"data/langs/en.lng"_s}},
      {"KeysByPattern", u"r := TDirectory.GetFiles('$B/data', '*.key', soAllDirectories)"_s, {}},
      {"FoldersOfTheTree", u"r := TDirectory.GetDirectories('$B/data', '*', soAllDirectories)"_s, {u"data/langs"_s}},
      {"EntriesOfTheTree",
       u"r := TDirectory.GetFileSystemEntries('$B/data', '*', soAllDirectories)"_s,
       {u"data/langs"_s, u"data/langs/en.lng"_s}},
      {"EntriesOfTheTop", u"r := TDirectory.GetFileSystemEntries('$B/data')"_s, {u"data/langs"_s}},
  };
  for (const TCase& c : cases) {
    QStringList listed;
    // The returned array stays in a local while its items are visited. Items are full paths, so
    // the base folder and the slash after it are cut off, which leaves for example
    // "data/langs/en.lng".
    const TVariant found = result(c.Script);
    for (const TVariant& item : found.items())
      listed << varToStr(item).mid(fRoot.size() + 1);
    // Joining the lists compares their order as well, so langs has to come before langs/en.lng,
    // and a failure prints both lists as readable text.
    EXPECT_EQ(listed.join(u", "_s).toStdString(), c.Listed.join(u", "_s).toStdString()) << c.Name;
  }
}

TEST_F(FileBuiltins, TheGatesRootsCannotBeDeletedOrMoved)
{
  // The development folder lies inside the cache here, so that a folder may hold a root.
  setRoots(path(u"cache/projects/dev"_s));
  write(u"cache/projects/dev/game.pas"_s);
  write(u"temp/t.txt"_s);
  struct TCase {
    const char* Name;
    QString Script;
  };
  // The rows run one after another on the same folders, which works because each root must survive
  // each row. EmptyTemp removes the file first, to show that an empty root is refused as well.
  // "cache/../temp/" must be recognised as temp, and cache/projects is refused although it is not
  // a root itself, because dev lies inside it.
  const TCase cases[] = {
      {"TempWithItsContents", u"TDirectory.Delete('$B/temp', true)"_s},
      {"TempSpelledOtherwise", u"TDirectory.Delete('$B/cache/../temp/', true)"_s},
      {"EmptyTemp", u"TFile.Delete('$B/temp/t.txt'); TDirectory.Delete('$B/temp')"_s},
      {"Cache", u"TDirectory.Delete('$B/cache', true)"_s},
      {"DevelopmentFolder", u"TDirectory.Delete('$B/cache/projects/dev', true)"_s},
      {"FolderHoldingARoot", u"TDirectory.Delete('$B/cache/projects', true)"_s},
      {"MovedTemp", u"TDirectory.Move('$B/temp', '$B/cache/temp')"_s},
      {"MovedFolderHoldingARoot", u"TDirectory.Move('$B/cache/projects', '$B/temp/projects')"_s},
  };
  for (const TCase& c : cases) {
    EXPECT_TRUE(errorOf(c.Script).contains(u"Access denied: "_s)) << c.Name;
    // All three roots are checked after each row, so a failure names the row that removed one.
    for (const QString& root : {u"temp"_s, u"cache"_s, u"cache/projects/dev"_s})
      EXPECT_TRUE(QFileInfo(path(root)).isDir()) << c.Name << ": " << root.toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(path(u"cache/projects/dev/game.pas"_s)));
  // What lies inside a root is the scripts' to delete.
  EXPECT_EQ(errorOf(u"TDirectory.CreateDirectory('$B/temp/sub'); TDirectory.Delete('$B/temp/sub', true)"_s), QString());
}

TEST_F(FileBuiltins, WholeFileReadsTakeMemoryForTheFileNotForTheCap)
{
  // Every whole-file read of scripts (ReadAllText, LoadFromFile, CreateFromFile, ...) goes
  // through this reader; what it gives back shows what it allocated.
  write(u"dev/small.txt"_s, "abc");
  const QByteArray bytes = readScriptFile(path(u"dev/small.txt"_s));
  EXPECT_EQ(bytes, "abc");
  // The file has 3 bytes. A buffer reserved for the cap and then shortened would still report its
  // large capacity, and the bound of 4096 leaves room for ordinary rounding by the allocator.
  EXPECT_LT(bytes.capacity(), 4096) << "allocated for the cap of " << kMaxScriptFileRead << " bytes";
}

// Saves go through the program's atomic writer and reads through its capped reader; what a
// script is told when they fail stays in the words scripts know.
TEST_F(FileBuiltins, FailedSavesAndReadsKeepTheTextsScriptsKnow)
{
  // A folder standing where a file is expected makes reads and writes fail inside an admitted
  // place, so the errors below come from the file operation and not from the gate.
  ASSERT_TRUE(QDir().mkpath(path(u"dev/sub"_s)));
  struct TRow {
    const char* Name;
    QString Script;
    QString Message; // "$B" stands for the base folder
  };
  // The two TIniFile rows go on to call WriteString and ReadString after Create, and the expected
  // texts name the write and the read that failed.
  const TRow rows[] = {
      {"WriteOntoAFolder",
       u"TFile.WriteAllText('$B/dev/sub', 'a')"_s,
       u"Cannot open file \"$B/dev/sub\". Filename refers to a directory"_s},
      {"WriteIntoAMissingFolder",
       u"TFile.WriteAllText('$B/dev/none/a.txt', 'a')"_s,
       u"Cannot open file \"$B/dev/none/a.txt\". No such file or directory"_s},
      {"StringListSaveOntoAFolder",
       u"var s: TStringList; begin s := TStringList.Create; s.SaveToFile('$B/dev/sub'); end"_s,
       u"Cannot open file \"$B/dev/sub\". Filename refers to a directory"_s},
      {"IniSaveIntoAMissingFolder",
       u"var f: TIniFile; begin f := TIniFile.Create('$B/dev/none/a.ini'); f.WriteString('a', 'b', 'c'); end"_s,
       u"Unable to write to $B/dev/none/a.ini"_s},
      {"IniReadOfAFolder",
       u"var f: TIniFile; begin f := TIniFile.Create('$B/dev/sub'); r := f.ReadString('a', 'b', ''); end"_s,
       u"Unable to read $B/dev/sub"_s},
  };
  for (const TRow& row : rows) {
    QString expected = row.Message;
    expected.replace(u"$B"_s, fRoot);
    // The whole message is compared, not a fragment. A script that raises nothing gives an empty
    // string and so fails the row too.
    EXPECT_EQ(errorOf(row.Script), expected) << row.Name;
  }
}

TEST_F(FileBuiltins, PathTextRoutines)
{
  struct TCase {
    QString Expression;
    QString Expected;
  };
  // The edge cases are a dot in a folder name, which is no extension ('/a.d/b' gives an empty
  // one), a new extension given with or without its dot, and a rooted second part, which replaces
  // the first in Combine. A relative path starts at the development folder, so 'x/../y' becomes
  // dev/y. In the last row '/a' is rooted (1) and 'a.' has no extension (0), giving "10".
  const TCase cases[] = {
      {u"TPath.GetFileName('/a/b.tar.gz')"_s, u"b.tar.gz"_s},
      {u"TPath.GetFileNameWithoutExtension('/a/b.tar.gz')"_s, u"b.tar"_s},
      {u"TPath.GetExtension('/a/b.tar.gz')"_s, u".gz"_s},
      {u"TPath.GetExtension('/a.d/b')"_s, u""_s},
      {u"TPath.ChangeExtension('/a/b.txt', 'ini')"_s, u"/a/b.ini"_s},
      {u"TPath.ChangeExtension('/a.d/b', '.ini')"_s, u"/a.d/b.ini"_s},
      {u"TPath.GetDirectoryName('/a/b/c.txt')"_s, u"/a/b"_s},
      {u"TPath.Combine('/a/', 'b')"_s, u"/a/b"_s},
      {u"TPath.Combine('/a', '/b')"_s, u"/b"_s},
      {u"TPath.GetFullPath('x/../y')"_s, u"$B/dev/y"_s},
      {u"TPath.GetTempPath"_s, u"$B/temp/"_s},
      {u"TDirectory.GetParent('/a/b/')"_s, u"/a"_s},
      {u"IntToStr(Ord(TPath.IsPathRooted('/a'))) + IntToStr(Ord(TPath.HasExtension('a.')))"_s, u"10"_s},
  };
  for (const TCase& c : cases) {
    QString expected = c.Expected;
    expected.replace(u"$B"_s, fRoot);
    EXPECT_EQ(varToStr(result(u"r := "_s + c.Expression)), expected) << c.Expression.toStdString();
  }
  // The file name is not fixed, so the test checks the folder it lies in and that the call has
  // already created the file.
  const QString temp = varToStr(result(u"r := TPath.GetTempFileName"_s));
  EXPECT_TRUE(temp.startsWith(path(u"temp/"_s)) && QFileInfo(temp).isFile()) << temp.toStdString();
}

TEST_F(FileBuiltins, FileOpenHandlesBelongToTheirEngine)
{
  write(u"dev/a.txt"_s);
  // The engine is kept in owner because its handle table is examined after the run. A missing file
  // and the mode 3 both give -1 instead of raising, and neither takes a place in the table, so the
  // count stays at one.
  const auto owner = run(u"h := FileOpen('$B/dev/a.txt', 0); missing := FileOpen('$B/dev/none.txt', 0);"
                         u" bad := FileOpen('$B/dev/a.txt', 3)"_s);
  ASSERT_TRUE(owner->FileHandles);
  EXPECT_EQ(owner->FileHandles->Count(), 1);
  const qint32 handle = varToInteger(owner->GetVar(u"h"_s));
  EXPECT_GT(handle, 0);
  EXPECT_EQ(varToInteger(owner->GetVar(u"missing"_s)), -1);
  EXPECT_EQ(varToInteger(owner->GetVar(u"bad"_s)), -1);
  // Another engine's FileClose of the same number closes nothing of the first.
  run(u"FileClose(%1); FileClose(%1)"_s.arg(handle));
  EXPECT_EQ(owner->FileHandles->Count(), 1);
  EXPECT_TRUE(owner->FileHandles->Close(handle));
  // A handle number is spent once closed: the first Close reports True and the second False.
  EXPECT_FALSE(owner->FileHandles->Close(handle));
  // The table is bounded.
  TScriptFileHandles table;
  // The same file is opened each time, which shows that the limit counts open handles and not
  // different files. The open after the last permitted one returns -1.
  for (qint32 i = 0; i < TScriptFileHandles::kMaxOpenFiles; ++i)
    ASSERT_GT(table.Open(path(u"dev/a.txt"_s), 0), 0);
  EXPECT_EQ(table.Open(path(u"dev/a.txt"_s), 0), -1);
}

TEST_F(FileBuiltins, StringListsLoadAndSaveUtf8Files)
{
  // The input mixes a byte order mark, a CRLF, a bare LF and a last line without an ending, and it
  // must still load as three lines.
  write(u"dev/in.txt"_s, "\xEF\xBB\xBFone\r\ntwo\nthr\xC3\xA9\xC3\xA9");
  const auto engine = run(uR"(
    var s: TStringList;
    begin
      s := TStringList.Create;
      s.LoadFromFile('$B/dev/in.txt');
      count := s.Count;
      third := s[2];
      s.LineBreak := #10;
      s.SaveToFile('$B/dev/out.txt');
    end)"_s);
  EXPECT_EQ(varToInteger(engine->GetVar(u"count"_s)), 3);
  EXPECT_EQ(varToStr(engine->GetVar(u"third"_s)), u"thréé"_s);
  // The mark is not written back, each line ends with the chosen LineBreak, and the last line
  // gains an ending that the input did not have.
  EXPECT_EQ(read(u"dev/out.txt"_s), "one\ntwo\nthr\xC3\xA9\xC3\xA9\n");
}

} // namespace
