// The program's first start as ./run.sh prepares it (DesktopProgramFixture.h's
// prepareFirstStartInEnglish), with the lookups of a line in the AT-SPI reader's dump of its
// windows by role and accessible name.
#pragma once

#include "DesktopProgramFixture.h"
#include "FirstStartSettings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

namespace first_start_tree {

using namespace Qt::StringLiterals;

inline QString lineOf(const QString& role, const QString& name)
{
  return u"^\\s*"_s + QRegularExpression::escape(role) + u" name='"_s + QRegularExpression::escape(name) + u"' .*"_s;
}

// The line of the tree with that role and name; -1 when there is none.
inline qsizetype lineIndex(const QStringList& tree, const QString& role, const QString& name)
{
  return tree.indexOf(QRegularExpression(lineOf(role, name)));
}

inline bool has(const QStringList& tree, const QString& role, const QString& name)
{
  return lineIndex(tree, role, name) >= 0;
}

// The lines nested below the line at `at` (its descendants in the dump); none for -1.
inline QStringList descendantsOf(const QStringList& tree, qsizetype at)
{
  const auto indentOf = [](const QString& line) {
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == u' ')
      ++indent;
    return indent;
  };
  QStringList below;
  if (at < 0)
    return below;
  const qsizetype indent = indentOf(tree[at]);
  for (qsizetype i = at + 1; i < tree.size() && indentOf(tree[i]) > indent; ++i)
    below << tree[i];
  return below;
}

// The accessible name of a dump line, its leading blanks kept.
inline QString nameOf(const QString& line)
{
  static const QRegularExpression name(u"name='([^']*)'"_s);
  return name.match(line).captured(1);
}

} // namespace first_start_tree

class FirstStartDesktopFixture : public DesktopProgramFixture {
protected:
  void SetUp() override
  {
    DesktopProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    prepareFirstStartInEnglish();
  }

  // vynd_seeded, the program whose scripts' random generator starts from --seed.
  static QString seededProgram() { return QStringLiteral(VYND_BINARY_DIR "/tests/app/vynd_seeded"); }

  // vynd_seeded started with --seed aSeed in the test's environment, with the test's own
  // QGuiApplication on the desktop (for screenshots) and the AT-SPI reader of its windows.
  // The members are made in their order of declaration: the application before the program.
  struct TSeededProgram {
    TSeededProgram(const QProcessEnvironment& aEnvironment, quint32 aSeed)
        : program(seededProgram(), {QStringLiteral("--seed"), QString::number(aSeed)}, aEnvironment.toStringList()),
          reader(QStringLiteral("vynd"), aEnvironment)
    {}
    // The program runs and the reader listens to it.
    bool ready() { return program.started() && reader.waitFor(QStringLiteral("listening")).has_value(); }

    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    TChildProcess program;
    TReader reader;
  };

  // The sample game's room window, whatever its subtitle says now ("Nim 21, setting up").
  static inline const QString kRoomWindow = QStringLiteral("Nim 21(, .*)?");

  // From the offline screen of a program just started: Down from the games list's first row to
  // the game in folder (its row gameRow), Enter opens its room (titled by roomTitle, a
  // pattern); its settings are confirmed by "Done", and the lobby comes with "Start [2]".
  void openGameLobby(TReader& reader, const QString& folder, const QString& gameRow, const QString& roomTitle)
  {
    using first_start_tree::has;
    dumpUntil(reader, [&](const QStringList& t) { return has(t, QStringLiteral("list-item"), gameRow); });
    ASSERT_TRUE(focusWindow(QStringLiteral("Offline")));
    ASSERT_TRUE(focusControl(reader, QStringLiteral("Games")));
    for (qsizetype i = firstStartGameRow(folder); i > 0; --i)
      ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(key("Return"));
    const QString done = QStringLiteral("Done");
    const QString start = QStringLiteral("Start [2]");
    dumpUntil(reader, [&](const QStringList& t) { return has(t, QStringLiteral("push-button"), done); });
    ASSERT_TRUE(focusRoomWindow(roomTitle));
    ASSERT_TRUE(focusControl(reader, done));
    ASSERT_TRUE(key("space"));
    const QStringList lobby =
        dumpUntil(reader, [&](const QStringList& t) { return has(t, QStringLiteral("push-button"), start); });
    ASSERT_TRUE(has(lobby, QStringLiteral("push-button"), start)) << lobby.join(u'\n').toStdString();
  }
  // openGameLobby, then the lobby's "Start [2]" starts the game against one bot.
  void startGameAgainstTheBot(TReader& reader, const QString& folder, const QString& gameRow, const QString& roomTitle)
  {
    openGameLobby(reader, folder, gameRow, roomTitle);
    if (testing::Test::HasFatalFailure())
      return;
    ASSERT_TRUE(focusControl(reader, QStringLiteral("Start [2]")));
    ASSERT_TRUE(key("Return"));
  }

  // Enlarges the program's window of that title pattern to aWidth x aHeight, as a user would,
  // and saves a screenshot in the build folder under aFile once the window fills that size (its
  // far corner no longer shows the screen's black) and two grabs in a row are alike; whether it
  // was saved. Needs the test's own QGuiApplication on the desktop.
  bool saveEnlargedScreenshot(const QString& aTitle, int aWidth, int aHeight, const QString& aFile) const
  {
    const QByteArray window = xdotool({"search", "--name", "^" + aTitle.toUtf8() + "$"})
                                  .value_or(QByteArray())
                                  .split('\n')
                                  .value(0)
                                  .trimmed();
    if (window.isEmpty()
        || !xdotool({"windowsize", "--sync", window, QByteArray::number(aWidth), QByteArray::number(aHeight)}))
      return false;
    QImage shot;
    const bool settled = runUntil([&] {
      const QImage before = shot;
      shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return shot.pixel(aWidth - 20, aHeight - 60) != qRgb(0, 0, 0) && shot == before;
    });
    return settled && shot.save(QStringLiteral(VYND_BINARY_DIR "/") + aFile);
  }

  // Gives the X input focus to the room's window (nim21's unless another title pattern is given).
  bool focusRoomWindow(const QString& aTitle = kRoomWindow) const
  {
    return runUntil([&] {
      const std::optional<QByteArray> found = xdotool({"search", "--name", "^" + aTitle.toUtf8() + "$"});
      const QByteArray window = found ? found->split('\n').value(0).trimmed() : QByteArray();
      return !window.isEmpty() && xdotool({"windowfocus", "--sync", window}).has_value();
    });
  }
};
