// The program's first start as ./run.sh prepares it (DesktopProgramFixture.h's
// prepareFirstStartInEnglish), with the lookups of a line in the AT-SPI reader's dump of its
// windows by role and accessible name.
#pragma once

#include "DesktopProgramFixture.h"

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
