// Vynd's first start as ./run.sh prepares it, read by a screen reader: with the settings that
// tools/seed-first-start.sh writes (here into the per-user data folder of a private home), on
// an X server, a D-Bus session and an AT-SPI bus the test starts itself, the program opens on
// the offline screen, with none of the network and archive libraries loaded. The AT-SPI tree
// of its windows (saved as vynd-offline-screen.txt in the build folder, with a screenshot
// vynd-offline-screen.png) names every control, the sample game's row in the games list before
// the dialogs; Enter on the sample dialog's row opens that dialog as a second window, Escape
// closes it, and "quit" ends the program with status 0.
//
// No window manager runs (DesktopProgramFixture.h).
#include "FirstStartDesktopFixture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The English texts of the offline screen (content/lang/LANG_EN) and the titles of the sample
// game (content/games/rgam/nim21/title.dev) and of the sample dialog
// (content/games/dlgs/help/title.dev).
const QString kScreenTitle = u"Offline"_s;
const QString kInfo = u"You are working offline. Play your offline games or open a development dialog. Choose Go "
                      u"online to sign in."_s;
const QString kGames = u"Games"_s;
const QString kGameRow = u"Nim 21"_s;
const QString kDialogs = u"Dialogs"_s;
const QString kGoOnline = u"Go online"_s;
const QString kQuit = u"Quit"_s;
const QString kHelpRow = u"Help"_s;
const QString kHelpTitle = u"Vynd: keys and offline play"_s;

// The roles of the controls a user reaches by the keyboard, which a screen reader must name
// (labels are read as the text they show; an empty one shows nothing).
const QStringList kControlRoles = {u"push-button"_s,
                                   u"list"_s,
                                   u"list-item"_s,
                                   u"text"_s,
                                   u"entry"_s,
                                   u"check-box"_s,
                                   u"radio-button"_s,
                                   u"combo-box"_s,
                                   u"menu-item"_s,
                                   u"page-tab"_s,
                                   u"slider"_s,
                                   u"toggle-button"_s,
                                   u"spin-button"_s,
                                   u"password-text"_s};

// Libraries the offline screen has no use for: each is opened when a transfer, a connection, an
// archive or a sound first needs it, and none is mapped in a program showing the offline screen.
const char* const kLibrariesNotLoaded[] = {"libcrypto.so",
                                           "libssl.so",
                                           "libzip.so",
                                           "libcurl.so",
                                           "libopenal.so",
                                           "libasound.so",
                                           "libsndfile.so",
                                           "libvorbisfile.so",
                                           "libFLAC.so",
                                           "libmpg123.so"};

// One line of the tree that a reader of the offline screen needs to find.
struct TTreeLine {
  const char* Name;
  QString Role;
  QString AccessibleName;
};

} // namespace

using first_start_tree::has;
using first_start_tree::lineIndex;

class OfflineFirstStartTest : public FirstStartDesktopFixture {};

TEST_F(OfflineFirstStartTest, ShowsTheOfflineScreenToAScreenReaderOpensTheSampleDialogAndQuits)
{
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const std::unique_ptr<TChildProcess> program = start();
  ASSERT_TRUE(program->started());
  TReader reader(u"vynd"_s, fEnvironment);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));

  // 1. The offline screen, once its last control is there.
  const QStringList tree = dumpUntil(reader, [](const QStringList& t) { return has(t, u"push-button"_s, kQuit); });
  QFile saved(QStringLiteral(VYND_BINARY_DIR "/vynd-offline-screen.txt"));
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write((tree.join(u'\n') + u'\n').toUtf8());
  saved.close();
  EXPECT_TRUE(
      QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(VYND_BINARY_DIR "/vynd-offline-screen.png")));
  const TTreeLine expected[] = {
      {"Frame", u"frame"_s, kScreenTitle},
      {"Text", u"label"_s, kInfo},
      // The sample game's list comes first, named by its label.
      {"GamesList", u"list"_s, kGames},
      {"GamesLabel", u"label"_s, kGames},
      {"SampleGameRow", u"list-item"_s, kGameRow},
      {"DialogsList", u"list"_s, kDialogs},
      {"DialogsLabel", u"label"_s, kDialogs},
      {"SampleDialogRow", u"list-item"_s, kHelpRow},
      {"GoOnline", u"push-button"_s, kGoOnline},
      {"Quit", u"push-button"_s, kQuit},
  };
  for (const TTreeLine& line : expected)
    EXPECT_TRUE(has(tree, line.Role, line.AccessibleName))
        << line.Name << ": no " << line.Role.toStdString() << " '" << line.AccessibleName.toStdString() << "' in\n"
        << tree.join(u'\n').toStdString();
  // The games list is read before the dialogs list.
  EXPECT_LT(lineIndex(tree, u"list-item"_s, kGameRow), lineIndex(tree, u"list"_s, kDialogs))
      << tree.join(u'\n').toStdString();
  for (const QString& line : tree) {
    const QString role = line.trimmed().section(u' ', 0, 0);
    EXPECT_FALSE(kControlRoles.contains(role) && line.contains(u" name='' "_s))
        << "a control without a name: " << line.toStdString();
  }

  QFile maps(u"/proc/%1/maps"_s.arg(program->pid()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  for (const char* library : kLibrariesNotLoaded)
    EXPECT_FALSE(mapped.contains(library)) << library << " is loaded on the offline screen";

  // 2. Enter on the sample dialog's row (the list's selected one) opens it as a second window
  // named by its title; Escape closes it.
  ASSERT_TRUE(focusWindow(kScreenTitle));
  ASSERT_TRUE(focusControl(reader, kDialogs));
  ASSERT_TRUE(key("Return"));
  const QStringList withDialog = dumpUntil(reader, [](const QStringList& t) { return has(t, u"frame"_s, kHelpTitle); });
  ASSERT_TRUE(has(withDialog, u"frame"_s, kHelpTitle)) << withDialog.join(u'\n').toStdString();
  ASSERT_TRUE(focusWindow(kHelpTitle));
  ASSERT_TRUE(key("Escape"));
  const QStringList closed = dumpUntil(reader, [](const QStringList& t) { return !has(t, u"frame"_s, kHelpTitle); });
  EXPECT_FALSE(has(closed, u"frame"_s, kHelpTitle)) << closed.join(u'\n').toStdString();

  // 3. "quit" ends the program, with status 0.
  ASSERT_TRUE(focusWindow(kScreenTitle));
  ASSERT_TRUE(focusControl(reader, kQuit));
  ASSERT_TRUE(key("space"));
  EXPECT_TRUE(runUntil([&] { return program->finished(0); }));
  EXPECT_EQ(program->exitCode(), 0);
}
