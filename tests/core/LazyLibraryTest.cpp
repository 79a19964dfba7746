// Libraries opened on first use: a symbol is found in a library that is there, a missing symbol
// or library gives null, and a missing library is logged once, with the reason, however often
// its symbols are asked for.
#include "core/LazyLibrary.h"
#include "core/Log.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// A library every machine the program runs on has (Qt Core needs it).
constexpr char kPresent[] = "libz.so.1";
constexpr char kMissing[] = "libvynd-no-such-library.so.0";

struct TLookupRow {
  const char* name;
  const char* library;
  const char* symbol;
  bool found;
};

const TLookupRow kLookupRows[] = {
    {"FunctionOfAPresentLibrary", kPresent, "zlibVersion", true},
    {"NameThePresentLibraryLacks", kPresent, "vyndNoSuchFunction", false},
    {"FunctionOfAMissingLibrary", kMissing, "zlibVersion", false},
};

class LazyLibraryLookup : public testing::TestWithParam<TLookupRow> {};

TEST_P(LazyLibraryLookup, FindsWhatTheLibraryHas)
{
  const TLookupRow& row = GetParam();
  TLazyLibrary library(row.library);
  EXPECT_EQ(library.symbol(row.symbol) != nullptr, row.found);
  // Asked again, the same answer from the library opened the first time.
  EXPECT_EQ(library.symbol(row.symbol) != nullptr, row.found);
}

INSTANTIATE_TEST_SUITE_P(Libraries,
                         LazyLibraryLookup,
                         testing::ValuesIn(kLookupRows),
                         test_rows::TNameFrom<&TLookupRow::name>());

TEST(LazyLibraryTest, TheFunctionFoundIsTheLibrarysOwn)
{
  TLazyLibrary library(kPresent);
  using TVersion = const char* (*)();
  const auto version = library.function(TVersion(nullptr), "zlibVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version, &zlibVersion); // the one the program is linked with, already loaded
  EXPECT_STREQ(version(), ZLIB_VERSION);
}

TEST(LazyLibraryTest, AMissingLibraryIsLoggedOnceWithTheReason)
{
  QTemporaryDir dir;
  const QString savedLog = logFolder();
  setLogFolder(dir.path());
  TLazyLibrary library(kMissing);
  EXPECT_EQ(library.symbol("first"), nullptr);
  EXPECT_EQ(library.symbol("second"), nullptr);
  setLogFolder(savedLog);
  QFile file(dir.filePath(u"vynd.log"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(file.readAll());
  EXPECT_EQ(log.count(QString::fromLatin1(kMissing) + u" could not be opened: "_s), 1) << log.toStdString();
  // The reason is the loader's own: the file is not found.
  EXPECT_TRUE(log.contains(u"No such file"_s)) << log.toStdString();
}

} // namespace
