// The atomic whole-file writer over every kind of thing that may stand at its path, its modes,
// its failures (the old file kept, no temporary file left) and a crash before the rename.
#include "core/FileWrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView kNewText = "new text\n";

// The mode is set by chmod after the file is closed, because the umask would filter a mode given
// at creation but does not touch chmod.
void writeFile(const QString& path, const QByteArray& content, mode_t mode = 0644)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
  file.close();
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Follows links, and gives a null array when the path cannot be opened, as for a folder. A null
// array compares equal to an empty one, so the mode and the folder's entries must tell a missing
// file from an empty one.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permission bits of what stands at path (a link's own: it is not followed); -1 for none.
int modeOf(const QString& path)
{
  struct stat st {};
  // The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
  // bits.
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

bool isLink(const QString& path)
{
  return QFileInfo(path).isSymLink();
}

// Sets the process's umask for the lifetime, so that the mode of a new shared file is known.
class TUmask {
public:
  // umask() returns the mask it replaces, which the destructor puts back. The mask belongs to the
  // whole process, so it also affects files made by other threads meanwhile.
  explicit TUmask(mode_t mask) : fSaved(::umask(mask)) {}
  ~TUmask() { ::umask(fSaved); }
  // A copy would restore the saved mask a second time, at the end of its own lifetime.
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;

private:
  mode_t fSaved;
};

} // namespace

TEST(FileWrite, EveryKindOfTarget)
{
  // Needs a name: an unnamed temporary would restore the old mask at the end of this statement.
  // With 022 a new shared file gets 0666 less 022 = 0644, and the folder made by mkdir gets 0755.
  const TUmask umask(022);
  struct TCase {
    const char* name;
    std::function<void(const QString& path, const QString& folder)> make; // what stands at path
    TFileAccess access;
    TFilePublish publish;
    std::optional<TFileWriteFailure> failure; // why the write fails; none when it succeeds
    // False is not an error: under KeepExisting it says that something already stood at the path
    // and was kept.
    bool published;                           // what a successful write returns
    QByteArray content;                       // what path holds afterwards
    int mode;                                 // the permission bits at path afterwards
    QStringList entries;                      // everything in the folder afterwards, sorted
  };
  const auto nothing = [](const QString&, const QString&) {};
  const auto oldFile = [](mode_t mode) {
    return [mode](const QString& path, const QString&) { writeFile(path, "old", mode); };
  };
  const auto linkTo = [](const char* target) {
    return [target](const QString& path, const QString& folder) {
      ASSERT_TRUE(QFile::link(folder + u'/' + QLatin1String(target), path));
    };
  };
  // Captures linkTo by reference, which holds because the table using it lives in the same scope.
  const auto linkToOther = [&](const QString& path, const QString& folder) {
    writeFile(folder + u"/other"_s, "other");
    linkTo("other")(path, folder);
  };
  using A = TFileAccess;
  using P = TFilePublish;
  using F = TFileWriteFailure;
  const QByteArray written = kNewText.toByteArray();
  // In the last row the content "other" is read through the surviving link, while 0777 is the
  // link's own mode, as Linux reports it for symbolic links.
  const TCase cases[] = {
      {"new private file", nothing, A::Private, P::Replace, {}, true, written, 0600, {u"f"_s}},
      {"new shared file: 0666 less the umask", nothing, A::Shared, P::Replace, {}, true, written, 0644, {u"f"_s}},
      {"private file replaced: 0600 whatever it was",
       oldFile(0644),
       A::Private,
       P::Replace,
       {},
       true,
       written,
       0600,
       {u"f"_s}},
      {"shared file replaced: keeps its mode", oldFile(0640), A::Shared, P::Replace, {}, true, written, 0640, {u"f"_s}},
      {"link to a file: replaced, its target untouched",
       linkToOther,
       A::Shared,
       P::Replace,
       {},
       true,
       written,
       0644,
       {u"f"_s, u"other"_s}},
      {"dangling link: replaced, nothing made where it led",
       linkTo("gone"),
       A::Private,
       P::Replace,
       {},
       true,
       written,
       0600,
       {u"f"_s}},
      {"folder in its place: refused, the folder stays",
       [](const QString& path, const QString&) { ASSERT_TRUE(QDir().mkdir(path)); },
       A::Private,
       P::Replace,
       F::Publish,
       false,
       QByteArray(),
       0755,
       {u"f"_s}},
      {"kept once: nothing there", nothing, A::Private, P::KeepExisting, {}, true, written, 0600, {u"f"_s}},
      {"kept once: a file there wins", oldFile(0644), A::Private, P::KeepExisting, {}, false, "old", 0644, {u"f"_s}},
      {"kept once: a link there stays",
       linkToOther,
       A::Private,
       P::KeepExisting,
       {},
       false,
       "other",
       0777,
       {u"f"_s, u"other"_s}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case lets the list of entries be compared exactly.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"f"_s);
    c.make(path, dir.path());
    try {
      const bool published = writeFileAtomically(path, kNewText, c.access, c.publish);
      EXPECT_FALSE(c.failure) << "written";
      EXPECT_EQ(published, c.published);
      // After a replace the path must be a plain file. Under KeepExisting a link may rightly
      // remain.
      EXPECT_FALSE(isLink(path) && c.publish == P::Replace) << "the link was followed";
    } catch (const EFileWriteError& e) {
      ASSERT_TRUE(c.failure) << e.what();
      EXPECT_EQ(e.failure(), *c.failure) << e.what();
      EXPECT_EQ(e.path(), path);
      EXPECT_EQ(e.message(), u"Cannot write file %1: %2"_s.arg(path, e.reason()));
    }
    // These checks run after success and failure alike, so a refused write must also leave the
    // expected content, mode and entries behind.
    EXPECT_EQ(readFile(path), c.content);
    EXPECT_EQ(modeOf(path), c.mode);
    // Hidden is needed because the temporary names start with a dot, and System because Qt lists
    // dangling links only with it.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        c.entries)
        << "no temporary file is left";
  }
}

// The temporary file is made in the target's own folder, so a missing folder already fails at that
// step, with Temporary and not Publish.
TEST(FileWrite, NoFolderNoTemporary)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(u"missing/f"_s);
  try {
    writeFileAtomically(path, kNewText, TFileAccess::Private);
    ADD_FAILURE() << "written";
  } catch (const EFileWriteError& e) {
    EXPECT_EQ(e.failure(), TFileWriteFailure::Temporary);
    EXPECT_EQ(e.reason(), u"No such file or directory"_s);
  }
}

// A crash between the flush and the rename: the temporary file held the whole new text under
// a name the start removes, and the old file is untouched.
TEST(FileWrite, CrashBeforeTheRenameKeepsTheOldFile)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(u"f"_s);
  writeFile(path, "old");
  QString temp;
  QByteArray tempText;
  // The temporary file must be read inside the hook, since it is gone once the exception has left
  // the writer.
  setBeforePublishHook([&](const QString& tempPath) {
    temp = tempPath;
    tempText = readFile(tempPath);
    throw std::runtime_error("crash");
  });
  EXPECT_THROW(writeFileAtomically(path, kNewText, TFileAccess::Private), std::runtime_error);
  // The hook holds references to this test's locals, so leaving it set would let a later write use
  // them after they are gone.
  setBeforePublishHook(nullptr);
  // A rename is atomic only within one file system, which the shared folder ensures.
  EXPECT_EQ(QFileInfo(temp).path(), dir.path());
  EXPECT_TRUE(isSaveTemporaryName(QFileInfo(temp).fileName())) << temp.toStdString();
  EXPECT_EQ(tempText, kNewText);
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"f"_s});
}

TEST(FileWrite, StaleTemporariesAreRemovedAndNothingElse)
{
  QTemporaryDir dir;
  // Near misses of the temporary name: three and seven characters after the dash instead of six,
  // an underscore among the six, no leading dot, and an unrelated name.
  const QStringList kept = {u".saving-abc"_s, u".saving-abcdef1"_s, u".saving-ab_def"_s, u"saving-abcdef"_s, u"f"_s};
  for (const QString& name : kept)
    writeFile(dir.filePath(name), "x");
  writeFile(dir.filePath(u".saving-aB3dEf"_s), "x");
  // "folder" and "link01" are six letters or digits, so these two names do match, and only their
  // kind keeps them from being removed.
  ASSERT_TRUE(QDir().mkdir(dir.filePath(u".saving-folder"_s))); // not a regular file
  ASSERT_TRUE(QFile::link(dir.filePath(u"f"_s), dir.filePath(u".saving-link01"_s)));
  EXPECT_EQ(removeStaleSaveTemporaries(dir.path()), QStringList{dir.filePath(u".saving-aB3dEf"_s)});
  EXPECT_TRUE(QFileInfo(dir.filePath(u".saving-link01"_s)).isSymLink());
  for (const QString& name : kept)
    EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}
