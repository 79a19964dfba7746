// The URL scheme handler: the desktop entry written into a temporary XDG_DATA_HOME, and
// xdg-mime recording it as the default in a temporary XDG_CONFIG_HOME.
#include "core/UrlScheme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Registers URL schemes through registerUrlProtocol inside a throwaway home, then reads back the
// desktop entry and the list of defaults. Each test creates a TXdgHome first, because the XDG
// variables decide where the registration writes; without it the user's own settings would change.
// readText gives an empty text for a file that cannot be opened, so a missing entry fails the
// comparisons with expected text. The variables belong to the whole process, so two of these homes
// must not be used by tests running at once in one process.
QString readText(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The XDG variables pointing into a temporary folder, no desktop named, for the lifetime.
struct TXdgHome {
  // Removed with its contents after the destructor's body has run, so the variables are restored
  // before the folder they named is gone.
  QTemporaryDir Dir;
  // The names are string literals, so keeping bare pointers is fine. A null value stands for a
  // variable that was not set.
  QList<std::pair<const char*, QByteArray>> Saved;
  TXdgHome()
  {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP", "DE", "KDE_FULL_SESSION"})
      Saved.append({name, qgetenv(name)});
    // Neither "data" nor "config" is created here, so a registration has to make the folders it
    // needs.
    qputenv("XDG_DATA_HOME", Dir.filePath(u"data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", Dir.filePath(u"config"_s).toUtf8());
    // xdg-mime picks a desktop's own tools by these variables. With them unset it takes its
    // generic way, and the result does not depend on the session running the tests.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DE", "KDE_FULL_SESSION"})
      qunsetenv(name);
  }
  ~TXdgHome()
  {
    // Null means unset before, so the variable is removed again; one that was set but empty is put
    // back as empty.
    for (const auto& [name, value] : Saved)
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
  }
};

} // namespace

TEST(UrlSchemeTest, TheEntryIsWrittenAndMadeTheDefaultTheSameEachTime)
{
  const TXdgHome home;
  // A path with the characters that need care in an Exec line: blank, dollar, quotes, percent and
  // backslash.
  const QString program = u"/opt/my apps/vynd$1 \"x\" 100%\\bin"_s;
  const QString entry = home.Dir.filePath(u"data/applications/vynd-url-handler.desktop"_s);
  // Two layers of escaping are applied in turn. Quoting the argument turns $ into \$ and a
  // backslash into two; the rules for string values then double each backslash, so the file has
  // \\$1 and four backslashes before bin. The percent sign is doubled to keep it from reading as a
  // field code, and %u stays outside the quotes. The scheme, passed as "Vynd", appears in lower
  // case.
  const QString expected = u"[Desktop Entry]\nType=Application\nName=URL:Vynd client\nIcon=/usr/share/vynd.png\n"
                           u"Exec=\"/opt/my apps/vynd\\\\$1 \\\\\"x\\\\\" 100%%\\\\\\\\bin\" %u\n"
                           u"MimeType=x-scheme-handler/vynd;\nNoDisplay=true\nTerminal=false\n"_s;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(registerUrlProtocol(u"Vynd"_s, u"Vynd client"_s, u"/usr/share/vynd.png"_s, program));
    EXPECT_EQ(readText(entry), expected);
  }
  const QString mimeapps = readText(home.Dir.filePath(u"config/mimeapps.list"_s));
  EXPECT_TRUE(mimeapps.contains(u"x-scheme-handler/vynd=vynd-url-handler.desktop"_s)) << mimeapps.toStdString();
}

TEST(UrlSchemeTest, NamesCannotAddKeysAndBadSchemesWriteNothing)
{
  const TXdgHome home;
  // A raw line break in the name would start an Exec key of its own. It has to be written as
  // backslash and n, which keeps "Exec=evil" inside the Name value.
  ASSERT_TRUE(registerUrlProtocol(u"game+x"_s, u"A\nExec=evil"_s, QString(), u"/bin/vynd"_s));
  const QString text = readText(home.Dir.filePath(u"data/applications/game+x-url-handler.desktop"_s));
  EXPECT_TRUE(text.contains(u"Name=URL:A\\nExec=evil\n"_s));
  EXPECT_FALSE(text.contains(u"Icon="_s));
  // A scheme is an ASCII letter followed by ASCII letters, digits, "+", "-" or ".". The rows break
  // this at the first character, later on, or by being empty; "../x" and "a/b" would also change
  // the path of the entry.
  for (const QString& scheme :
       {u"../x"_s, u"a/b"_s, u"1abc"_s, QString(), u"a b"_s, u"+a"_s, u"a_b"_s, u"éa"_s, u"aé"_s})
    EXPECT_FALSE(registerUrlProtocol(scheme, u"n"_s, QString(), u"/bin/vynd"_s)) << scheme.toStdString();
}

TEST(UrlSchemeTest, ALinkInPlaceOfTheEntryIsReplacedNotFollowed)
{
  const TXdgHome home;
  const QString outside = home.Dir.filePath(u"outside.txt"_s);
  const QString entry = home.Dir.filePath(u"data/applications/vynd-url-handler.desktop"_s);
  {
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).path()));
  // Opening the entry for writing would follow this link and overwrite "kept", so the last check
  // tells replacing the link from writing through it.
  ASSERT_TRUE(QFile::link(outside, entry));
  ASSERT_TRUE(registerUrlProtocol(u"vynd"_s, u"Vynd"_s, QString(), u"/bin/vynd"_s));
  EXPECT_FALSE(QFileInfo(entry).isSymLink());
  EXPECT_TRUE(readText(entry).startsWith(u"[Desktop Entry]\n"_s));
  EXPECT_EQ(readText(outside), u"kept"_s);
}

// A start finds its entry as it left it: the file is not written again (the same file, its
// mode as the user set it), while an entry that differs in any byte, or is longer, is replaced.
TEST(UrlSchemeTest, AnEntryAlreadyWrittenIsLeftAsItIsAndAnyOtherReplaced)
{
  const TXdgHome home;
  const QString entry = home.Dir.filePath(u"data/applications/vynd-url-handler.desktop"_s);
  const auto fileOf = [&entry] {
    // lstat describes the entry itself, even if it were a link. Inode and permission bits together
    // show a rewrite, whether by a new file or by a reset mode.
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(entry).constData(), &st), 0);
    return std::pair{st.st_ino, st.st_mode & 07777};
  };
  ASSERT_TRUE(registerUrlProtocol(u"vynd"_s, u"Vynd"_s, QString(), u"/bin/vynd"_s));
  const QString written = readText(entry);
  ASSERT_EQ(::chmod(QFile::encodeName(entry).constData(), 0600), 0);
  const auto before = fileOf();
  ASSERT_TRUE(registerUrlProtocol(u"vynd"_s, u"Vynd"_s, QString(), u"/bin/vynd"_s));
  EXPECT_EQ(fileOf(), before);
  EXPECT_EQ(readText(entry), written);

  // Each row defeats a shortcut in the comparison: "vyne" has the same length as "vynd", the
  // longer text begins with the right one, and the shorter lacks just the last line break.
  const struct {
    const char* name;
    QByteArray text;
  } stale[] = {
      {"another program", written.toUtf8().replace("/bin/vynd", "/bin/vyne")},
      {"longer", written.toUtf8() + "X-Extra=1\n"},
      {"shorter", written.toUtf8().chopped(1)},
      {"empty", QByteArray()},
  };
  for (const auto& row : stale) {
    SCOPED_TRACE(row.name);
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(row.text);
    file.close();
    // Taken after the stale text was written in place, so a different inode afterwards can come
    // only from the registration.
    const ino_t old = fileOf().first;
    ASSERT_TRUE(registerUrlProtocol(u"vynd"_s, u"Vynd"_s, QString(), u"/bin/vynd"_s));
    EXPECT_EQ(readText(entry), written);
    EXPECT_NE(fileOf().first, old);
  }
}
