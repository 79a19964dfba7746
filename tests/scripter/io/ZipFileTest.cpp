// TZipFile: a round trip through scripts, and archives made here with libzip whose entries
// would leave the target folder or pass the bounds on its folders, which extraction refuses
// before writing anything.
#include "core/ArchiveFolders.h"
#include "core/VariantConvert.h"
#include "scripter/io/ScriptZipFile.h"
#include "tests/scripter/io/ScriptFilesFixture.h"

#include <zip.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class ZipFile : public TScriptFilesFixture {
protected:
  // An archive at name holding the entries (name, content); a Unix mode other than 0 is
  // recorded as the entry's kind and permissions.
  struct TEntry {
    QByteArray Name;
    QByteArray Content;
    quint32 Mode = 0;
  };
  void makeArchive(const QString& name, const QList<TEntry>& entries)
  {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path(name)).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const TEntry& entry : entries) {
      zip_source_t* source =
          zip_source_buffer(archive, entry.Content.constData(), zip_uint64_t(entry.Content.size()), 0);
      const zip_int64_t index = zip_file_add(archive, entry.Name.constData(), source, ZIP_FL_ENC_RAW);
      ASSERT_GE(index, 0) << entry.Name.constData();
      if (entry.Mode)
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, entry.Mode << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
  }
};

TEST_F(ZipFile, RoundTripThroughScripts)
{
  write(u"dev/src/a.txt"_s, "alpha");
  write(u"dev/src/sub/b.bin"_s, QByteArray("\x00\x01\x02", 3));
  const auto engine = run(uR"(
    var z: TZipFile; bytes: TBytes;
    begin
      TZipFile.ZipDirectoryContents('$B/temp/dir.zip', '$B/dev/src');
      z := TZipFile.Create;
      z.Open('$B/cache/made.zip', zmWrite);
      z.Add('$B/dev/src/a.txt');
      z.Add('$B/dev/src/sub/b.bin', 'deep/b.bin');
      z.Add(StringtoBytes('hi'), 'note.txt');
      z.Comment := 'made here';
      z.Close;
      z.Open('$B/cache/freed.zip', zmWrite);
      z.Add(StringtoBytes('kept'), 'kept.txt');
      z.Free;
      z := TZipFile.Create;
      valid := TZipFile.IsValid('$B/cache/made.zip') and not TZipFile.IsValid('$B/dev/src/a.txt');
      z.Open('$B/cache/made.zip', zmRead);
      count := z.FileCount;
      names := z.FileNames;
      comment := z.Comment;
      z.Read('note.txt', bytes);
      note := bytes[0] + bytes[1];
      at := z.IndexOf('deep/b.bin');
      z.ExtractAll('$B/dev/out');
      z.Extract('deep/b.bin', '$B/dev/flat', false);
      z.Close;
      TZipFile.ExtractZipFile('$B/temp/dir.zip', '$B/temp/dir');
    end)"_s);
  EXPECT_TRUE(varToBoolean(engine->GetVar(u"valid"_s)));
  EXPECT_EQ(varToInteger(engine->GetVar(u"count"_s)), 3);
  EXPECT_EQ(engine->GetVar(u"names"_s).items(),
            QList<TVariant>({TVariant(u"a.txt"_s), TVariant(u"deep/b.bin"_s), TVariant(u"note.txt"_s)}));
  EXPECT_EQ(varToStr(engine->GetVar(u"comment"_s)), u"made here"_s);
  EXPECT_EQ(varToInteger(engine->GetVar(u"note"_s)), 'h' + 'i');
  EXPECT_EQ(varToInteger(engine->GetVar(u"at"_s)), 1);
  EXPECT_EQ(read(u"dev/out/a.txt"_s), "alpha");
  EXPECT_EQ(read(u"dev/out/deep/b.bin"_s), QByteArray("\x00\x01\x02", 3));
  EXPECT_EQ(read(u"dev/out/note.txt"_s), "hi");
  EXPECT_EQ(read(u"dev/flat/b.bin"_s), QByteArray("\x00\x01\x02", 3));
  EXPECT_EQ(read(u"temp/dir/a.txt"_s), "alpha");
  // An archive freed while open was written.
  EXPECT_EQ(varToBoolean(result(u"r := TZipFile.IsValid('$B/cache/freed.zip')"_s)), true);
  EXPECT_EQ(read(u"temp/dir/sub/b.bin"_s), QByteArray("\x00\x01\x02", 3));
}

TEST_F(ZipFile, EntriesLeavingTheTargetAreRefusedBeforeAnythingIsWritten)
{
  const QList<TEntry> unsafe[] = {
      {{"../evil.txt", "x"}},
      {{"sub/../../evil.txt", "x"}},
      {{"/tmp/evil.txt", "x"}},
      {{"..\\evil.txt", "x"}},
      {{"link", "/etc/passwd", S_IFLNK | 0777}},
      {{"fifo", "", S_IFIFO | 0644}},
      {{"dev", "", S_IFCHR | 0644}},
  };
  for (const QList<TEntry>& entries : unsafe) {
    QList<TEntry> withGood = {{"good.txt", "fine"}};
    withGood += entries;
    makeArchive(u"dev/bad.zip"_s, withGood);
    const QString error = errorOf(u"TZipFile.ExtractZipFile('$B/dev/bad.zip', '$B/dev/target')"_s);
    EXPECT_TRUE(error.startsWith(u"Invalid zip entry name: "_s))
        << entries[0].Name.constData() << " -> " << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(u"dev/target/good.txt"_s))) << entries[0].Name.constData();
    EXPECT_FALSE(QFileInfo::exists(path(u"dev/evil.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(u"/tmp/evil.txt"_s));
    // Reading the entry is refused as well.
    const QString readError = errorOf(
        u"var z: TZipFile; b: TBytes; begin z := TZipFile.Create; z.Open('$B/dev/bad.zip', zmRead); z.Read(1, b); end"_s);
    EXPECT_TRUE(readError.startsWith(u"Invalid zip entry name: "_s)) << readError.toStdString();
  }
}

// Entries past the bounds on an extraction's folders, as the archive's directory shows them:
// a path deeper than the bound, a name longer than a file system takes, and more folders in
// all than the cap (each entry's path makes 31 folders, all new).
TEST_F(ZipFile, FolderBombsAndOverlongNamesAreRefusedBeforeAnythingIsWritten)
{
  QList<TEntry> manyFolders;
  for (qint32 i = 0; i <= qint32(kMaxArchiveFolders / (kMaxArchiveDepth - 1)); ++i)
    manyFolders.append({QByteArray::number(i) + "/" + QByteArray("f/").repeated(kMaxArchiveDepth - 2) + "x", "x"});
  struct TBomb {
    const char* Name;
    QList<TEntry> Entries;
    const char16_t* Error; // how the error starts
  };
  const TBomb bombs[] = {
      {"deeper than the bound",
       {{QByteArray("d/").repeated(kMaxArchiveDepth) + "x", "x"}},
       u"Invalid zip entry name: d/d/"},
      {"a name too long",
       {{"sub/" + QByteArray(kMaxArchiveNameBytes + 1, 'n'), "x"}},
       u"Invalid zip entry name: sub/n"},
      {"more folders than the cap", manyFolders, u"Zip entries make more than 4096 folders"},
  };
  for (const TBomb& bomb : bombs) {
    SCOPED_TRACE(bomb.Name);
    QList<TEntry> withGood = {{"good.txt", "fine"}};
    withGood += bomb.Entries;
    makeArchive(u"dev/bomb.zip"_s, withGood);
    const QString error = errorOf(u"TZipFile.ExtractZipFile('$B/dev/bomb.zip', '$B/dev/target')"_s);
    EXPECT_TRUE(error.startsWith(QString::fromUtf16(bomb.Error))) << error.toStdString();
    EXPECT_TRUE(QDir(path(u"dev/target"_s)).isEmpty());
    // One entry alone passes the same bounds on its path.
    const QString one = errorOf(
        u"var z: TZipFile; begin z := TZipFile.Create; z.Open('$B/dev/bomb.zip', zmRead); z.Extract(%1, '$B/dev/one', true); end"_s
            .arg(withGood.size() - 1));
    EXPECT_EQ(one.isEmpty(), bomb.Entries.size() > 1) << one.toStdString();
  }
}

TEST_F(ZipFile, ALinkInsideTheTargetDoesNotCarryEntriesOut)
{
  ASSERT_TRUE(QDir().mkpath(path(u"dev/target"_s)));
  link(u"dev/target/away"_s, u"outside"_s);
  makeArchive(u"dev/a.zip"_s, {{"away/x.txt", "x"}});
  EXPECT_TRUE(errorOf(u"TZipFile.ExtractZipFile('$B/dev/a.zip', '$B/dev/target')"_s).contains(u"Access denied"_s));
  EXPECT_FALSE(QFileInfo::exists(path(u"outside/x.txt"_s)));
}

TEST_F(ZipFile, ReadingAClosedOrReadOnlyArchiveFails)
{
  makeArchive(u"dev/a.zip"_s, {{"a.txt", "x"}});
  EXPECT_EQ(
      errorOf(u"var z: TZipFile; begin z := TZipFile.Create; r := z.FileCount; end"_s).section(u" at line"_s, 0, 0),
      u"Zip file is not open"_s);
  EXPECT_EQ(errorOf(u"var z: TZipFile; begin z := TZipFile.Create; z.Open('$B/dev/a.zip', zmRead);"
                    u" z.Add(StringtoBytes('x'), 'b.txt'); end"_s)
                .section(u" at line"_s, 0, 0),
            u"Zip file is open for reading only"_s);
  EXPECT_TRUE(errorOf(u"var z: TZipFile; begin z := TZipFile.Create; z.Open('$B/dev/none.zip', zmRead); end"_s)
                  .startsWith(u"Cannot open zip file"_s));
}

// Reading one entry into a script array stops at the cap of whole-file reads: a small
// archive must not inflate into more values than memory holds.
TEST_F(ZipFile, ReadingAnEntryPastTheReadCapFails)
{
  const QByteArray zeros(TZipFile::kMaxReadBytes + 1, '\0');
  makeArchive(u"dev/big.zip"_s, {{"big.bin", zeros}});
  const QString error = errorOf(
      u"var z: TZipFile; b: TBytes; begin z := TZipFile.Create; z.Open('$B/dev/big.zip', zmRead); z.Read(0, b); end"_s);
  EXPECT_TRUE(error.startsWith(u"Zip entries exceed %1 bytes"_s.arg(TZipFile::kMaxReadBytes))) << error.toStdString();
}

} // namespace
