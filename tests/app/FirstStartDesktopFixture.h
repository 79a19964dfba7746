// The program's first start as ./run.sh prepares it (the settings of tools/seed-first-start.sh
// in the per-user data folder of a private home, English), on the desktop servers of
// DesktopProgramFixture.h, with the tree of its windows as the AT-SPI reader dumps it and the
// lookups of a line in it by role and accessible name.
#pragma once

#include "DesktopProgramFixture.h"
#include "FirstStartSettings.h"

#include <QRegularExpression>

#include <functional>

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
    // The settings of the first start, moved into the per-user data folder, where a start
    // without a portable data folder reads them.
    ASSERT_TRUE(writeUserSettings(fTemp.path() + QStringLiteral("/data"), firstStartSettings()));
    fEnvironment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    qputenv("LANGUAGE", "en");
  }

  // The tree of the program's windows as the reader gives it; empty before it is on the bus.
  static QStringList dump(TReader& reader)
  {
    reader.send("dump");
    const auto answer = reader.waitForOneOf({QStringLiteral("end"), QStringLiteral("missing")});
    if (!answer || answer->first != QStringLiteral("end"))
      return {};
    QStringList tree = answer->second;
    tree.removeAll(QStringLiteral("tree"));
    return tree;
  }
  // Dumps until the tree fits; the last tree.
  static QStringList dumpUntil(TReader& reader, const std::function<bool(const QStringList&)>& fits)
  {
    QStringList tree;
    runUntil([&] {
      tree = dump(reader);
      return fits(tree);
    });
    return tree;
  }
};
