// The settings of a first start as tests make them: the seeding step's file names the
// development folder it is given (the checkout's content/games when none is given), made
// absolute, and refuses a path the settings file cannot hold.
#include "FirstStartSettings.h"

#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct TFolderRow {
  const char* Name;
  // The folder given, relative to the checkout; nullptr for the default.
  const char* Given;
  // The path line's folder, relative to the checkout; nullptr when the settings are refused.
  const char* Written;
};

void PrintTo(const TFolderRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TFolderRow kFolderRows[] = {
    {"DefaultIsContentGames", nullptr, "/content/games"},
    {"RoomFixtures", "/tests/rooms/data/dev", "/tests/rooms/data/dev"},
    {"MadeAbsolute", "/tests/rooms/data/dev/../dev", "/tests/rooms/data/dev"},
    {"LineBreakRefused", "/tests/rooms/data/dev\r\n[init]", nullptr},
};

class FirstStartFolder : public testing::TestWithParam<TFolderRow> {};

TEST_P(FirstStartFolder, SettingsNameTheFolder)
{
  const TFolderRow& row = GetParam();
  const QString source = QString::fromUtf8(VYND_SOURCE_DIR);
  const QByteArray settings = row.Given ? firstStartSettings("language=2\r\n", source + QString::fromUtf8(row.Given))
                                        : firstStartSettings("language=2\r\n");
  if (!row.Written) {
    EXPECT_TRUE(settings.isEmpty()) << settings.toStdString();
    return;
  }
  const QByteArray path = "[development]\r\npath=" + (source + QString::fromUtf8(row.Written)).toUtf8() + "\r\n";
  EXPECT_TRUE(settings.contains(path)) << settings.toStdString();
  // The init lines stay with offline play.
  EXPECT_TRUE(settings.contains("[init]\r\nlanguage=2\r\noffline=1\r\n")) << settings.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders,
                         FirstStartFolder,
                         testing::ValuesIn(kFolderRows),
                         test_rows::TNameFrom<&TFolderRow::Name>());

} // namespace
