// The program's first start as ./run.sh prepares it (DesktopProgramFixture.h's
// prepareFirstStartInEnglish), with the lookups of a line in the AT-SPI reader's dump of its
// windows by role and accessible name.
#pragma once

#include "DesktopProgramFixture.h"
#include "FirstStartSettings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <QRegularExpression>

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

  // The sample game's room window, whatever its subtitle says now ("Nim 21, setting up").
  static inline const QString kRoomWindow = QStringLiteral("Nim 21(, .*)?");

  // A sample game's room from the games list against one bot: Down from the first row to the
  // game's (aFolder), Enter, the room settings' "Done", the lobby's "Start [2]". The English
  // texts; aRow is the game's title, aRoom its room window's title pattern.
  void startSampleAgainstOneBot(TReader& aReader, const QString& aFolder, const QString& aRow, const QString& aRoom)
  {
    using namespace Qt::StringLiterals;
    openSampleLobby(aReader, aFolder, aRow, aRoom);
    if (testing::Test::HasFatalFailure())
      return;
    ASSERT_TRUE(focusControl(aReader, u"Start [2]"_s));
    ASSERT_TRUE(key("Return"));
  }

  // The steps of startSampleAgainstOneBot up to the lobby, whose "Start [2]" is shown.
  void openSampleLobby(TReader& aReader, const QString& aFolder, const QString& aRow, const QString& aRoom)
  {
    using namespace Qt::StringLiterals;
    using first_start_tree::has;
    dumpUntil(aReader, [&](const QStringList& t) { return has(t, u"list-item"_s, aRow); });
    ASSERT_TRUE(focusWindow(u"Offline"_s));
    ASSERT_TRUE(focusControl(aReader, u"Games"_s));
    for (qsizetype i = firstStartGameRow(aFolder); i > 0; --i)
      ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(key("Return"));
    dumpUntil(aReader, [](const QStringList& t) { return has(t, u"push-button"_s, u"Done"_s); });
    ASSERT_TRUE(focusRoomWindow(aRoom));
    ASSERT_TRUE(focusControl(aReader, u"Done"_s));
    ASSERT_TRUE(key("space"));
    dumpUntil(aReader, [](const QStringList& t) { return has(t, u"push-button"_s, u"Start [2]"_s); });
  }

  // The room window (title pattern aRoom) enlarged to aWidth x aHeight as a user would, and the
  // screen saved to aPath once the window fills that size (its far corner no longer shows the
  // screen's black) and two grabs in a row are alike.
  void saveRoomShot(const QString& aRoom, int aWidth, int aHeight, const QString& aPath) const
  {
    const QByteArray window =
        xdotool({"search", "--name", "^" + aRoom.toUtf8() + "$"}).value_or(QByteArray()).split('\n').value(0).trimmed();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(xdotool({"windowsize", "--sync", window, QByteArray::number(aWidth), QByteArray::number(aHeight)}));
    QImage shot;
    EXPECT_TRUE(runUntil([&] {
      const QImage before = shot;
      shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return shot.pixel(aWidth - 20, aHeight - 60) != qRgb(0, 0, 0) && shot == before;
    }));
    EXPECT_TRUE(shot.save(aPath));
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
