// Icons read as PNG without Qt's image plugins: the program's icon and the extension button's
// arrow of our style draw, at every size asked for and in every mode, what the icons Qt reads
// from the same files through its plugins draw.
#include "platform/qt/QtPngIcons.h"
#include "platform/qt/QtStyle.h"
#include "tests/TestRowName.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TSizeRow {
  const char* Name;
  QSize Size;
};
void PrintTo(const TSizeRow& row, std::ostream* out)
{
  *out << row.Name;
}

// Smaller than the files, their own sizes, between them and larger.
const TSizeRow kSizeRows[] = {
    {"Tiny8x5", QSize(8, 5)},
    {"Menu16", QSize(16, 16)},
    {"Tray22", QSize(22, 22)},
    {"Own32", QSize(32, 32)},
    {"Wide16x10", QSize(16, 10)},
    {"Large64", QSize(64, 64)},
};

class QtPngIcons : public ::testing::TestWithParam<TSizeRow> {
protected:
  ~QtPngIcons() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app{argc, argv};
};

QImage drawn(const QIcon& icon, QSize size, QIcon::Mode mode)
{
  return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

void expectSameDrawing(const QIcon& ours, const QIcon& qts, QSize size)
{
  ASSERT_FALSE(ours.isNull());
  EXPECT_EQ(ours.availableSizes(), qts.availableSizes());
  for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
    const QImage expected = drawn(qts, size, mode);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(drawn(ours, size, mode), expected) << "mode " << int(mode);
  }
}

TEST_P(QtPngIcons, ProgramIconDrawsAsTheIconOfItsFileName)
{
  expectSameDrawing(programIcon(), QIcon(QStringLiteral(":/content/MAINICON.png")), GetParam().Size);
}

// The layout direction comes from the option when one is given, else from the application.
TEST_P(QtPngIcons, ExtensionArrowDrawsAsTheBaseStylesInEitherDirection)
{
  TQtStyle style;
  ASSERT_TRUE(toolBarExtensionIcon(false).has_value());
  for (const Qt::LayoutDirection application : {Qt::LeftToRight, Qt::RightToLeft}) {
    QGuiApplication::setLayoutDirection(application);
    std::optional<QStyleOption> options[3] = {std::nullopt, QStyleOption(), QStyleOption()};
    options[1]->direction = Qt::LeftToRight;
    options[2]->direction = Qt::RightToLeft;
    for (const std::optional<QStyleOption>& option : options) {
      const QStyleOption* given = option ? &*option : nullptr;
      SCOPED_TRACE(testing::Message() << "application " << int(application) << ", option "
                                      << (given ? int(given->direction) : -1));
      expectSameDrawing(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, given),
                        style.baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, given),
                        GetParam().Size);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, QtPngIcons, ::testing::ValuesIn(kSizeRows), test_rows::TNameFrom<&TSizeRow::Name>());

} // namespace
