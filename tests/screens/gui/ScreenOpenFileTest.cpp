// A screen's openFile: a document opens through the desktop (a recording xdg-open in front of
// PATH) without the caller waiting for it; a program a script names, with the script's
// arguments or through a link, starts nothing (the kinds of program are the core's tests);
// nothing the program downloaded or unpacked is opened.
#include "screens/gui/ScreenOpenFile.h"

#include "core/Dirs.h"
#include "tests/DesktopStandIns.h"
#include "tests/TestRowName.h"
#include "tests/core/PeImageBuilder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace stand_ins;

namespace {

// What stands at a row's path before openFile is asked.
enum class TMade {
  Nothing,    // the path as the row gives it (a system program, a missing file)
  Document,   // a file with the row's content, no execute bits
  Executable, // a file with the row's content and the owner's execute bit
  Link,       // a symbolic link to the row's content (a path)
  Folder,
  Fifo,
};

struct TOpenRow {
  const char* Name;
  // "<tree>/" stands for the test's folder, in the path, the content and the parameters.
  const char16_t* Path;
  TMade Made;
  QByteArray Content;
  const char16_t* Params;
  bool Result;
  bool Opened; // handed to xdg-open
};
void PrintTo(const TOpenRow& row, std::ostream* os)
{
  *os << row.Name;
}

// A shell script that leaves the marker.
const QByteArray kScript = "#!/bin/sh\ntouch '<tree>/marker'\n";

class OpenFileFixture : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fTmp.isValid());
    fSavedDirs = Dirs;
    Dirs.Data = tree(u"data"_s);
    Dirs.Temp = tree(u"temp"_s);
    Dirs.Cache = tree(u"data/cache"_s);
    for (const QString& folder : {QString(Dirs.Data + u"/content"_s), Dirs.Temp, Dirs.Cache, tree(u"bin"_s)})
      ASSERT_TRUE(QDir().mkpath(folder));
    writeRecorder(tree(u"bin/xdg-open"_s), record(), fRelease);
    fPath = std::make_unique<TPathFront>(tree(u"bin"_s));
  }
  void TearDown() override
  {
    fPath.reset();
    Dirs = fSavedDirs;
  }

  QString tree(const QString& relative) const { return fTmp.path() + u'/' + relative; }
  QString record() const { return tree(u"record"_s); }
  QString withTree(QString text) const { return text.replace(u"<tree>"_s, fTmp.path()); }
  QByteArray withTree(const QByteArray& bytes) const { return withTree(QString::fromUtf8(bytes)).toUtf8(); }

  // Makes what the row asks for at path.
  void make(const QString& path, TMade made, const QByteArray& content)
  {
    QDir().mkpath(QFileInfo(path).path());
    switch (made) {
    case TMade::Nothing: break;
    case TMade::Document:
    case TMade::Executable: {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(withTree(content));
      file.close();
      QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
      if (made == TMade::Executable)
        mode |= QFile::ExeOwner;
      file.setPermissions(mode);
      break;
    }
    case TMade::Link: ASSERT_TRUE(QFile::link(withTree(QString::fromUtf8(content)), path)); break;
    case TMade::Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
    case TMade::Fifo: ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
    }
  }

  QTemporaryDir fTmp;
  // When set, the stand-in xdg-open waits for this file before it records.
  QString fRelease;
  std::unique_ptr<TPathFront> fPath;
  TDirs fSavedDirs;
};

class ScreenOpenFile : public OpenFileFixture, public testing::WithParamInterface<TOpenRow> {};

TEST_P(ScreenOpenFile, OpensDocumentsAndStartsNoProgram)
{
  const TOpenRow& row = GetParam();
  const QString path = withTree(QString::fromUtf16(row.Path));
  make(path, row.Made, row.Content);
  EXPECT_EQ(screenOpenFile(path, withTree(QString::fromUtf16(row.Params))), row.Result);
  EXPECT_FALSE(QFileInfo::exists(tree(u"marker"_s))) << "a program ran";
  // A document opened after the row is the last the stand-in records: before it, only the
  // row's own document, when it opens one.
  const QString sentinel = tree(u"data/sentinel.txt"_s);
  make(sentinel, TMade::Document, "s");
  ASSERT_TRUE(screenOpenFile(sentinel));
  QStringList expected;
  if (row.Opened)
    expected.append(u"1|["_s + QFileInfo(path).canonicalFilePath() + u']');
  expected.append(u"1|["_s + QFileInfo(sentinel).canonicalFilePath() + u']');
  QStringList seen = recordedLines(record(), expected.size());
  seen.sort();
  expected.sort();
  EXPECT_EQ(seen, expected);
}

const TOpenRow kOpenRows[] = {
    {"TheShellWithTheScriptsCommand", u"/bin/sh", TMade::Nothing, {}, u"-c \"touch '<tree>/marker'\"", false, false},
    {"ASystemProgramHandedTheShell",
     u"/usr/bin/env",
     TMade::Nothing,
     {},
     u"sh -c \"touch <tree>/marker\"",
     false,
     false},
    {"AnExecutableScriptInTheDataFolder", u"<tree>/data/run.sh", TMade::Executable, kScript, u"", false, false},
    {"AWindowsProgram", u"<tree>/data/setup.exe", TMade::Document, buildPe({}), u"", false, false},
    {"ALinkToTheShell", u"<tree>/data/open", TMade::Link, "/bin/sh", u"-c \"touch <tree>/marker\"", false, false},
    {"ADocument", u"<tree>/data/read me.txt", TMade::Document, "hello", u"", true, true},
    {"ADocumentWithParameters", u"<tree>/data/notes.html", TMade::Document, "<p>x</p>", u"--new-window x", true, true},
    {"ADocumentInTheTemporaryFolder", u"<tree>/temp/notes.txt", TMade::Document, "hello", u"", false, false},
    {"ADocumentInTheCache", u"<tree>/data/cache/notes.txt", TMade::Document, "hello", u"", false, false},
    {"ADocumentOfAContentPackage", u"<tree>/data/content/a/notes.txt", TMade::Document, "hello", u"", false, false},
    {"AFolder", u"<tree>/data/folder", TMade::Folder, {}, u"", false, false},
    {"AFifo", u"<tree>/data/pipe", TMade::Fifo, {}, u"", false, false},
    {"Missing", u"<tree>/data/none.txt", TMade::Nothing, {}, u"", false, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, ScreenOpenFile, testing::ValuesIn(kOpenRows), test_rows::TNameFrom<&TOpenRow::Name>());

// The caller goes on while the desktop's program runs: openFile has come back before the
// stand-in, held until the test releases it, records anything.
TEST_F(OpenFileFixture, TheCallerDoesNotWaitForTheDesktop)
{
  fRelease = tree(u"release"_s);
  writeRecorder(tree(u"bin/xdg-open"_s), record(), fRelease);
  const QString document = tree(u"data/notes.txt"_s);
  make(document, TMade::Document, "hello");
  EXPECT_TRUE(screenOpenFile(document));
  EXPECT_TRUE(recordedLines(record()).isEmpty());
  make(fRelease, TMade::Document, {});
  EXPECT_EQ(recordedLines(record(), 1), QStringList{u"1|["_s + QFileInfo(document).canonicalFilePath() + u']'});
}

} // namespace
