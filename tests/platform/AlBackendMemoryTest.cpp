// The remembered OpenAL Soft back-end: which back-end a device list tells, when the user's
// choice of drivers stands, what is remembered or forgotten after an opening, and the file it
// is kept in.
#include "platform/qt/audio/AlBackendMemory.h"
#include "tests/TestRowName.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList kAlsaList{u"ALSA Default"_s, u"HDA Intel PCH, ALC892 Analog (CARD=PCH,DEV=0)"_s};
const QStringList kPulseList{u"Built-in Audio Analog Stereo"_s};

struct TListRow {
  const char* Name;
  QStringList Playback;
  QString Backend;
};
void PrintTo(const TListRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TListRow kListRows[] = {
    {"AlsaDefaultFirst", kAlsaList, u"alsa"_s},
    {"OssDefault", {u"OSS Default"_s}, u"oss"_s},
    {"JackDefault", {u"JACK Default"_s}, u"jack"_s},
    {"SinksTellNone", kPulseList, QString()},
    {"EmptyList", {}, QString()},
    {"DefaultNotFirst", {u"Loopback"_s, u"ALSA Default"_s}, QString()},
    {"NullOutputIsNotRemembered", {u"No Output"_s}, QString()},
    {"WaveWriterIsNotRemembered", {u"Wave File Writer"_s}, QString()},
};

class AlBackendOfList : public ::testing::TestWithParam<TListRow> {};

TEST_P(AlBackendOfList, TellsTheBackend)
{
  EXPECT_EQ(alBackendOfDeviceList(GetParam().Playback), GetParam().Backend);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         AlBackendOfList,
                         ::testing::ValuesIn(kListRows),
                         test_rows::TNameFrom<&TListRow::Name>());

struct TConfigRow {
  const char* Name;
  QString Text;
  bool SetsDrivers;
};
void PrintTo(const TConfigRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TConfigRow kConfigRows[] = {
    {"GeneralSection", u"[general]\ndrivers = pulse,alsa\n"_s, true},
    {"GeneralAnyCase", u"[General]\ndrivers=alsa"_s, true},
    {"BeforeAnySection", u"drivers=-jack,\n[alsa]\n"_s, true},
    {"OtherSection", u"[general]\nperiods=3\n[pulse]\ndrivers=alsa\n"_s, false},
    {"CommentedOut", u"[general]\n#drivers=pulse\n"_s, false},
    {"OtherKeyEndingInDrivers", u"[general]\nno-drivers=pulse\n"_s, false},
    {"DebianDefault", u"[general]\n[decoder]\nhq-mode = false\n[pulse]\n[alsa]\n"_s, false},
};

class AlConfigDrivers : public ::testing::TestWithParam<TConfigRow> {};

TEST_P(AlConfigDrivers, FindsTheUsersChoice)
{
  EXPECT_EQ(alConfigSetsDrivers(GetParam().Text), GetParam().SetsDrivers);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         AlConfigDrivers,
                         ::testing::ValuesIn(kConfigRows),
                         test_rows::TNameFrom<&TConfigRow::Name>());

struct TPreferRow {
  const char* Name;
  QString Remembered;
  bool UserEnvironment;
  QStringList Configs;
  std::optional<QByteArray> Drivers;
};
void PrintTo(const TPreferRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TPreferRow kPreferRows[] = {
    // The trailing comma keeps every other back-end after the remembered one.
    {"RememberedGoesFirst", u"alsa"_s, false, {u"[general]\n"_s}, QByteArray("alsa,")},
    {"NothingRemembered", QString(), false, {}, std::nullopt},
    {"EnvironmentStands", u"alsa"_s, true, {}, std::nullopt},
    {"ConfigurationStands", u"alsa"_s, false, {u"[decoder]\n"_s, u"drivers=pulse\n"_s}, std::nullopt},
};

class AlDriversToPrefer : public ::testing::TestWithParam<TPreferRow> {};

TEST_P(AlDriversToPrefer, NeverOverridesTheUser)
{
  const TPreferRow& row = GetParam();
  EXPECT_EQ(alDriversToPrefer(row.Remembered, row.UserEnvironment, row.Configs), row.Drivers);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         AlDriversToPrefer,
                         ::testing::ValuesIn(kPreferRows),
                         test_rows::TNameFrom<&TPreferRow::Name>());

struct TRememberRow {
  const char* Name;
  QStringList Playback;
  bool DeviceOpened;
  bool Preferred;
  QString Remembered;
};
void PrintTo(const TRememberRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TRememberRow kRememberRows[] = {
    {"OpenedAfterFullProbe", kAlsaList, true, false, u"alsa"_s},
    {"OpenedOnRemembered", kAlsaList, true, true, u"alsa"_s},
    // The full probe would have chosen the same back-end: the device, not the back-end, failed.
    {"RefusedAfterFullProbe", kAlsaList, false, false, u"alsa"_s},
    // The system may have changed since: the next start probes in full.
    {"RefusedOnRemembered", kAlsaList, false, true, QString()},
    {"ListTellsNone", kPulseList, true, true, QString()},
};

class AlBackendToRemember : public ::testing::TestWithParam<TRememberRow> {};

TEST_P(AlBackendToRemember, RemembersOrForgets)
{
  const TRememberRow& row = GetParam();
  EXPECT_EQ(alBackendToRemember(row.Playback, row.DeviceOpened, row.Preferred), row.Remembered);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         AlBackendToRemember,
                         ::testing::ValuesIn(kRememberRows),
                         test_rows::TNameFrom<&TRememberRow::Name>());

// With ALSOFT_DRIVERS set, as this program's tests run, the memory keeps its file and leaves
// the user's value alone.
TEST(AlBackendMemory, KeepsTheBackendInItsFileAndRemovesItWhenForgotten)
{
  // A value set here for the test is taken away again, so that the program's other tests in
  // this process see the environment they started with.
  const bool setHere = !qEnvironmentVariableIsSet("ALSOFT_DRIVERS");
  if (setHere)
    qputenv("ALSOFT_DRIVERS", "null");
  const auto restore = qScopeGuard([setHere] {
    if (setHere)
      qunsetenv("ALSOFT_DRIVERS");
  });
  const QByteArray users = qgetenv("ALSOFT_DRIVERS");
  QTemporaryDir dir;
  const QString file = dir.filePath(u"config/audio-backend"_s);
  {
    TAlBackendMemory memory(file);
    memory.Opened(kAlsaList, false);
  }
  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "alsa");
  kept.close();
  TAlBackendMemory again(file); // reads "alsa"
  EXPECT_EQ(qgetenv("ALSOFT_DRIVERS"), users);
  again.Opened(kPulseList, true);
  EXPECT_FALSE(QFile::exists(file));
}

} // namespace
