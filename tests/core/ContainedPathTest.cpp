// Names from outside used as paths inside one folder: which resolve to a file there and which
// never do, whatever lies outside.
#include "core/ContainedPath.h"
#include "tests/TestRowName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The folder "in" holds a.txt, sub/b.txt, a link to a file outside and a link to its own a.txt;
// beside it lie outside.txt and the folder "in2" (a name that starts like "in").
struct TContainedRow {
  const char* Name;
  QString Folder;   // relative to the temporary folder; empty: none
  QString Path;     // "$ROOT" stands for the temporary folder
  QString Expected; // the file relative to the temporary folder, empty: none
};
void PrintTo(const TContainedRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TContainedRow kRows[] = {
    {"PlainName", u"in"_s, u"a.txt"_s, u"in/a.txt"_s},
    {"NestedName", u"in"_s, u"sub/b.txt"_s, u"in/sub/b.txt"_s},
    {"BackslashSeparates", u"in"_s, u"sub\\b.txt"_s, u"in/sub/b.txt"_s},
    {"LinkInsideTheFolder", u"in"_s, u"own.txt"_s, u"in/a.txt"_s},
    {"Missing", u"in"_s, u"none.txt"_s, QString()},
    {"AFolderIsNoFile", u"in"_s, u"sub"_s, QString()},
    {"Parent", u"in"_s, u"../outside.txt"_s, QString()},
    {"ParentWithBackslash", u"in"_s, u"..\\outside.txt"_s, QString()},
    {"ClimbingOutThroughAFolder", u"in"_s, u"sub/../../outside.txt"_s, QString()},
    {"DownAndUpAgainStaysRefused", u"in"_s, u"sub/../a.txt"_s, QString()},
    {"Dot", u"in"_s, u"./a.txt"_s, QString()},
    {"EmptySegment", u"in"_s, u"sub//b.txt"_s, QString()},
    {"Absolute", u"in"_s, u"$ROOT/outside.txt"_s, QString()},
    {"AbsoluteInsideIsStillAbsolute", u"in"_s, u"$ROOT/in/a.txt"_s, QString()},
    {"LinkLeadingOutside", u"in"_s, u"out.txt"_s, QString()},
    {"SiblingFolderWithTheSamePrefix", u"in"_s, u"../in2/c.txt"_s, QString()},
    {"EmptyName", u"in"_s, QString(), QString()},
    {"NoFolder", QString(), u"a.txt"_s, QString()},
};

class ContainedPath : public ::testing::TestWithParam<TContainedRow> {};

TEST_P(ContainedPath, OnlyFilesInsideTheFolder)
{
  const TContainedRow& row = GetParam();
  QTemporaryDir dir;
  const QString root = QDir(dir.path()).canonicalPath();
  QDir().mkpath(root + u"/in/sub"_s);
  QDir().mkpath(root + u"/in2"_s);
  for (const QString& file : {u"in/a.txt"_s, u"in/sub/b.txt"_s, u"outside.txt"_s, u"in2/c.txt"_s}) {
    QFile f(root + u'/' + file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QFile::link(root + u"/outside.txt"_s, root + u"/in/out.txt"_s);
  QFile::link(root + u"/in/a.txt"_s, root + u"/in/own.txt"_s);
  const QString folder = row.Folder.isEmpty() ? QString() : root + u'/' + row.Folder;
  const std::optional<QString> found = containedFile(folder, QString(row.Path).replace(u"$ROOT"_s, root));
  if (row.Expected.isEmpty())
    EXPECT_EQ(found, std::nullopt) << found.value_or(QString()).toStdString();
  else
    EXPECT_EQ(found, std::optional(root + u'/' + row.Expected));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ContainedPath,
                         ::testing::ValuesIn(kRows),
                         test_rows::TNameFrom<&TContainedRow::Name>());

} // namespace
