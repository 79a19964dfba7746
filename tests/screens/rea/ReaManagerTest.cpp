// The REAPER installations manager over a temporary tree: the standard locations, portable
// folders, keys, the guarded flags, the set's file across runs, the list's bounds and what
// scripts see of both classes.
#include "appcore/ConfigScripts.h"
#include "config/IniText.h"
#include "core/Exception.h"
#include "core/Hashes.h"
#include "tests/TestRowName.h"
#include "tests/screens/rea/ReaFixture.h"

using namespace rea_test;

namespace {

// A plain copy of what one installation reports, so that a whole list can be compared in one step,
// order included.
struct TListed {
  QString Path; // under the root
  bool Is64;
  bool Is32;
  bool Portable;
  bool Exists;
  bool operator==(const TListed&) const = default;
};
// Only the flags that are set are printed, so a path alone means that all four are false.
void PrintTo(const TListed& l, std::ostream* os)
{
  *os << l.Path.toStdString() << (l.Is64 ? " 64" : "") << (l.Is32 ? " 32" : "") << (l.Portable ? " portable" : "")
      << (l.Exists ? " exists" : "");
}

struct TStartRow {
  const char* Name;
  bool System64;
  // Registry values of InstallLocation (empty: none).
  QString Native;
  // In both registry values %1 stands for the temporary root, whose path is not known when the
  // table is built.
  QString Wow;
  std::vector<TListed> Expected;
};
void PrintTo(const TStartRow& row, std::ostream* os)
{
  *os << row.Name;
}

// TReaFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class FirstStart : public TReaFixture, public testing::WithParamInterface<TStartRow> {};

TEST_P(FirstStart, ListsTheStandardLocations)
{
  const TStartRow& row = GetParam();
  // The folder and the registry values have to be in place before the manager is built, since the
  // list is read straight after its construction.
  if (row.System64)
    make64BitSystem();
  if (!row.Native.isEmpty())
    fRegistry.set(false, u"InstallLocation"_s, row.Native.arg(fRoot));
  if (!row.Wow.isEmpty())
    fRegistry.set(true, u"InstallLocation"_s, row.Wow.arg(fRoot));
  const auto m = manager();
  std::vector<TListed> listed;
  for (qint32 i = 0; i < m->Count(); ++i) {
    const TReaDistribution* d = m->distributions(i);
    QString path = d->Path();
    // The temporary folder differs from run to run, so the root is swapped for a fixed mark that
    // the rows can name.
    path.replace(fRoot, u"<root>"_s);
    listed.push_back({path, d->is64bit(), d->is32bit(), d->Portable(), d->Exists()});
  }
  EXPECT_EQ(listed, row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    FirstStart,
    testing::Values(
        TStartRow{"NoReaperOn64BitSystem",
                  true,
                  {},
                  {},
                  {{u"<root>/Program Files/REAPER (x64)"_s, true, false, false, false},
                   {u"<root>/Program Files (x86)/REAPER"_s, false, true, false, false}}},
        TStartRow{
            "NoReaperOn32BitSystem", false, {}, {}, {{u"<root>/Program Files/REAPER"_s, false, true, false, false}}},
        TStartRow{"RegistryLocationsOn64BitSystem",
                  true,
                  u"  %1/R64\\ "_s,
                  u"%1/R32/"_s,
                  {{u"<root>/R64"_s, true, false, false, false}, {u"<root>/R32"_s, false, true, false, false}}},
        TStartRow{"SameRegistryLocationFor32BitGivesItsDefault",
                  true,
                  u"%1/R64"_s,
                  {},
                  {{u"<root>/R64"_s, true, false, false, false},
                   {u"<root>/Program Files (x86)/REAPER"_s, false, true, false, false}}},
        TStartRow{"RegistryLocationOn32BitSystem", false, u"%1/R"_s, {}, {{u"<root>/R"_s, false, true, false, false}}}),
    test_rows::TNameFrom<&TStartRow::Name>());

struct TPortableRow {
  const char* Name;
  bool Is64;
  bool WithVersion;
  // The part of the plug-in file names that follows the program's bitness, x64 or x86.
  const char16_t* Arch;
  const char16_t* Version;
  quint32 Major;
};
void PrintTo(const TPortableRow& row, std::ostream* os)
{
  *os << row.Name;
}

class PortableFolder : public TReaFixture, public testing::WithParamInterface<TPortableRow> {};

TEST_P(PortableFolder, KeepsItsPlugInsInItsOwnFolder)
{
  const TPortableRow& row = GetParam();
  const QString folder = fTmp.path() + u"/portable"_s;
  putReaper(folder, row.Is64, row.WithVersion);
  const QString arch = QString::fromUtf16(row.Arch);
  put(folder + u"/UserPlugins/reaper_sws-"_s + arch + u".dll"_s, buildPe({}));
  const auto m = manager();
  // Both files must be on disk by now, because the checks below expect what Add found in the
  // folder.
  TReaDistribution* d = m->Add(folder);
  EXPECT_TRUE(d->Exists());
  EXPECT_TRUE(d->Portable());
  EXPECT_EQ(d->is64bit(), row.Is64);
  EXPECT_EQ(d->is32bit(), !row.Is64);
  EXPECT_EQ(d->Path(), folder);
  EXPECT_EQ(d->Version(), QString::fromUtf16(row.Version));
  EXPECT_EQ(d->Major(), row.Major);
  EXPECT_EQ(d->swsPath(), folder + u"/UserPlugins/reaper_sws-"_s + arch + u".dll"_s);
  // The path is worked out from the folder and the bitness alone; no such file exists here, as
  // VyndExists confirms below.
  EXPECT_EQ(d->vyndPath(), folder + u"/UserPlugins/reaper_vynd-"_s + arch + u".dll"_s);
  EXPECT_TRUE(d->SwsExists());
  EXPECT_EQ(d->swsVersion(), u"7.1.2.3"_s);
  EXPECT_FALSE(d->VyndExists());
  // A missing plug-in reports five zeros, while a reaper.exe without a version resource reports
  // four. Code that compares these texts has to keep the two apart.
  EXPECT_EQ(d->vyndVersion(), u"0.0.0.0.0"_s);
  // Nothing sets these two flags in the test: after Add the plug-in that is present is enabled and
  // the absent one is not.
  EXPECT_TRUE(d->fSwsEnabled);
  EXPECT_FALSE(d->fVyndEnabled);
  EXPECT_TRUE(d->Enabled());
  // A new installation goes to the end of the list, behind the standard locations.
  EXPECT_EQ(d->Index(), m->Count() - 1);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         PortableFolder,
                         testing::Values(TPortableRow{"Program64", true, true, u"x64", u"7.1.2.3", 7},
                                         TPortableRow{"Program32", false, true, u"x86", u"7.1.2.3", 7},
                                         TPortableRow{"NoVersionResource", true, false, u"x64", u"0.0.0.0", 0}),
                         test_rows::TNameFrom<&TPortableRow::Name>());

TEST_F(TReaFixture, AStandardFolderWithReaperIsNotPortableAndUsesTheHomePlugIns)
{
  make64BitSystem();
  const QString folder = fRoot + u"/Program Files/REAPER (x64)"_s;
  putReaper(folder);
  // The portable folders of the other tests have no InstallData beside reaper.exe. With it, this
  // folder is expected to count as an ordinary installation.
  QDir().mkpath(folder + u"/InstallData"_s);
  const auto m = manager();
  // On a 64-bit system index 0 is the 64-bit standard location, which is the folder filled above.
  const TReaDistribution* d = m->distributions(0);
  EXPECT_TRUE(d->Exists());
  EXPECT_FALSE(d->Portable());
  EXPECT_EQ(d->Path(), folder);
  // The fixture points XDG_DATA_HOME at fData, so the per-user folder lies inside the temporary
  // tree and not in the real home.
  EXPECT_EQ(m->homePath(), fData + u"/REAPER"_s);
  EXPECT_EQ(d->vyndPath(), fData + u"/REAPER/UserPlugins/reaper_vynd-x64.dll"_s);
  // REAPER's per-user settings file is made on a 64-bit system.
  EXPECT_TRUE(QFileInfo(fData + u"/REAPER/reaper.ini"_s).isFile());
}

TEST_F(TReaFixture, AddingTheSameFolderAgainReturnsTheListedInstallation)
{
  // The capital letter matters: it makes the lower-casing in the key check at the end show.
  const QString folder = fTmp.path() + u"/Portable"_s;
  putReaper(folder);
  const auto m = manager();
  TReaDistribution* first = m->Add(folder);
  const qint32 count = m->Count();
  // Variants that must all lead to one key: a closing slash or backslash, another case, and outer
  // blanks around two closing separators.
  const QString spellings[] = {folder, folder + u'/', folder + u'\\', folder.toUpper(), u"  "_s + folder + u"/\\ "_s};
  for (const QString& spelling : spellings) {
    // The pointers are compared, so an equal but separate installation would fail.
    EXPECT_EQ(m->Add(spelling), first) << spelling.toStdString();
    EXPECT_TRUE(m->distributionExists(spelling)) << spelling.toStdString();
  }
  // The count was taken after the first Add, so none of the five repeats may have added an entry.
  EXPECT_EQ(m->Count(), count);
  // The key hashes the lower-cased path, which is why the upper-case spelling above finds the same
  // installation. The digest is lower-cased as well.
  EXPECT_EQ(first->Key(), md5(folder.toLower()).toLower());
}

struct TFlagRow {
  const char* Name;
  bool Planned; // a planned portable folder (no reaper.exe), else an existing 64-bit one
  // Picks the setter. Both write the same choice from opposite sides.
  bool Set32;   // is32bit, else is64bit
  bool Value;
  // Text of the expected exception; a null pointer means the write goes through.
  const char* Error; // nullptr: accepted
  bool Is32After;
};
void PrintTo(const TFlagRow& row, std::ostream* os)
{
  *os << row.Name;
}

class BitnessWrite : public TReaFixture, public testing::WithParamInterface<TFlagRow> {};

TEST_P(BitnessWrite, IsGuardedUnlessPlannedPortable)
{
  const TFlagRow& row = GetParam();
  const QString folder = fTmp.path() + u"/portable"_s;
  if (!row.Planned)
    putReaper(folder);
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  // Kept as a callable so that the same write can run directly or inside expectRaises.
  const auto write = [&] { row.Set32 ? d->Setis32bit(row.Value) : d->Setis64bit(row.Value); };
  if (row.Error) {
    expectRaises(write, QString::fromLatin1(row.Error));
  } else {
    write();
  }
  // Checked after refused writes too: a refusal leaves the bitness as it was, and the two flags
  // remain opposites in either case.
  EXPECT_EQ(d->is32bit(), row.Is32After);
  EXPECT_EQ(d->is64bit(), !row.Is32After);
}

// With a reaper.exe in the folder its own bitness rules, so writing the value it already has
// passes and the other one raises. Without the program the choice is free, and clearing one flag
// sets the other: is64bit := false leaves a 32-bit installation. Each row starts with a new
// manager, so no row builds on the one before.
INSTANTIATE_TEST_SUITE_P(Rows,
                         BitnessWrite,
                         testing::Values(TFlagRow{"ExistingSameValue32", false, true, false, nullptr, false},
                                         TFlagRow{"ExistingSameValue64", false, false, true, nullptr, false},
                                         TFlagRow{"ExistingOtherValue32", false, true, true, "error_bit_depth", false},
                                         TFlagRow{
                                             "ExistingOtherValue64", false, false, false, "error_bit_depth", false},
                                         TFlagRow{"PlannedTo32", true, true, true, nullptr, true},
                                         TFlagRow{"PlannedBackTo64", true, false, true, nullptr, false},
                                         TFlagRow{"PlannedNot64", true, false, false, nullptr, true}),
                         test_rows::TNameFrom<&TFlagRow::Name>());

struct TMajorRow {
  const char* Name;
  bool Exists;
  // 32 bits wide on purpose, so that a row can pass a value that does not fit in 16 bits.
  quint32 Value;
  bool Raises;
};
void PrintTo(const TMajorRow& row, std::ostream* os)
{
  *os << row.Name;
}

class MajorWrite : public TReaFixture, public testing::WithParamInterface<TMajorRow> {};

TEST_P(MajorWrite, BelowTheInstalledVersionIsRefused)
{
  const TMajorRow& row = GetParam();
  const QString folder = fTmp.path() + u"/portable"_s;
  if (row.Exists)
    putReaper(folder); // version 7.1.2.3
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  if (row.Raises) {
    expectRaises([&] { d->SetMajor(row.Value); }, u"error_major_version"_s);
    // The refused write must leave the installed version's major number in place.
    EXPECT_EQ(d->Major(), 7u);
  } else {
    d->SetMajor(row.Value);
    // Only the low 16 bits are kept: 0x10008 reads back as 8.
    EXPECT_EQ(d->Major(), row.Value & 0xFFFFu);
  }
}

// The installed major version 7 is the lower bound and is itself allowed, so 6 raises while 7 and
// 8 pass. Without a reaper.exe there is no bound, and 6 is accepted.
INSTANTIATE_TEST_SUITE_P(Rows,
                         MajorWrite,
                         testing::Values(TMajorRow{"BelowInstalled", true, 6, true},
                                         TMajorRow{"AboveInstalled", true, 8, false},
                                         TMajorRow{"Installed", true, 7, false},
                                         TMajorRow{"BelowWithoutReaper", false, 6, false},
                                         TMajorRow{"KeptIn16Bits", true, 0x10008, false}),
                         test_rows::TNameFrom<&TMajorRow::Name>());

TEST_F(TReaFixture, ADisabledStandardInstallationAndAPortableOneSurviveARestart)
{
  make64BitSystem();
  const QString standard = fRoot + u"/Program Files/REAPER (x64)"_s;
  putReaper(standard);
  QDir().mkpath(standard + u"/InstallData"_s);
  const QString portable = fTmp.path() + u"/portable"_s;
  putReaper(portable);
  {
    // This manager ends with the block, before the second one is built, so the second can know the
    // changes only from the set's file.
    const auto m = manager();
    // Shows that the installation starts out enabled; otherwise the false found after the restart
    // would prove nothing.
    ASSERT_TRUE(m->distributions(0)->Enabled());
    m->distributions(0)->SetEnabled(false);
    m->Add(portable);
  }
  // The list now follows the sections' order in the file.
  const auto m = manager();
  // Keyed by path because the positions may differ from those of the first run.
  QMap<QString, bool> enabled;
  for (qint32 i = 0; i < m->Count(); ++i)
    enabled.insert(m->distributions(i)->Path(), m->distributions(i)->Enabled());
  // The 32-bit standard location has no reaper.exe and comes back disabled without anyone having
  // switched it off. The portable folder is listed again although no standard location leads to
  // it.
  EXPECT_EQ(
      enabled,
      (QMap<QString, bool>{{standard, false}, {fRoot + u"/Program Files (x86)/REAPER"_s, false}, {portable, true}}));
}

TEST_F(TReaFixture, SectionsNoLocationUsesAreErasedFromTheFile)
{
  const QString portable = fTmp.path() + u"/portable"_s;
  const QString kept = TReaManager::keyOf(portable);
  // Changes just the first digit, to 1 if it was 0 and to 0 otherwise. The result is still shaped
  // like a key but is not the key of the path its section names.
  const QString twin = QString(kept).replace(0, 1, kept[0] == u'0' ? u"1"_s : u"0"_s);
  // Shaped like a key as well, but its section has no path and it belongs to no standard location.
  const QString spare = QString(32, u'f');
  // No "Program Files (x86)" folder is made in this test, so the single standard location is the
  // 32-bit system's.
  const QString standard = TReaManager::keyOf(fRoot + u"/Program Files/REAPER"_s);
  // The path %2 is used twice, under its right key and under the twin. The arguments go in with
  // one arg call, which replaces all places in a single pass and so never rescans an inserted path
  // for further % marks.
  const QString file = u"[vynd]\r\nindex=3\r\n\r\n[%1]\r\npath=%2\r\n\r\n[%3]\r\npath=%2\r\n\r\n"
                       u"[%4]\r\nenabled=0\r\n\r\n[%5]\r\nenabled=1\r\n\r\n[short]\r\nx=1\r\n\r\n"_s.arg(
                           kept, portable, twin, standard, spare);
  // Written before the manager is built, so that it finds the file as an earlier run would have
  // left it.
  put(fAuth + u"/reamanager.ini"_s, file.toUtf8());
  {
    const auto m = manager();
    ASSERT_EQ(m->Count(), 2);
    // The portable folder comes before the standard location because its section stands first in
    // the file.
    EXPECT_EQ(m->distributions(0)->Path(), portable);
    EXPECT_EQ(m->distributions(1)->Path(), fRoot + u"/Program Files/REAPER"_s);
    // Comes from the enabled=0 in the section of the standard location.
    EXPECT_FALSE(m->distributions(1)->Enabled());
    // Read while the manager still lives, so the erasing must not wait for its destruction.
    QFile read(fAuth + u"/reamanager.ini"_s);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // The twin and the spare section are gone. "short" survives although no location uses it,
    // since its name is not shaped like a key, and the sections left keep their order.
    EXPECT_EQ(TIniText(read.readAll()).sectionNames(), (QStringList{u"vynd"_s, kept, standard, u"short"_s}));
    // The set's own section keeps its value through the clean-up, and the text 3 is read as a
    // number.
    EXPECT_EQ(m->get(u"vynd")->Get(u"index")->GetValue(), TVariant(qint32(3)));
  }
}

struct TBoundsRow {
  const char* Name;
  qint32 Index;
};
void PrintTo(const TBoundsRow& row, std::ostream* os)
{
  *os << row.Name;
}

class ListBounds : public TReaFixture, public testing::WithParamInterface<TBoundsRow> {};

TEST_P(ListBounds, RaiseTheListIndexError)
{
  // With a single installation only index 0 is valid, so -1 and 1 are the nearest values outside
  // on either side.
  const auto m = manager(); // one installation: a 32-bit system's
  const QString expected = u"List index out of bounds (%1)"_s.arg(GetParam().Index);
  // Reading and deleting check the index alike and report the same text, which includes the index
  // asked for.
  expectRaises([&] { m->distributions(GetParam().Index); }, expected);
  expectRaises([&] { m->Delete(GetParam().Index); }, expected);
  // The refused Delete must not have removed the one installation there is.
  EXPECT_EQ(m->Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         ListBounds,
                         testing::Values(TBoundsRow{"BelowZero", -1}, TBoundsRow{"AtCount", 1}),
                         test_rows::TNameFrom<&TBoundsRow::Name>());

TEST_F(TReaFixture, DeleteDropsTheInstallationAndItsSectionFromTheFile)
{
  const QString portable = fTmp.path() + u"/portable"_s;
  putReaper(portable);
  {
    // The temporary manager is destroyed at the end of this statement, so the next one can learn
    // of the portable folder only from the file.
    manager()->Add(portable);
  }
  const auto m = manager();
  // The 32-bit system's standard location and the portable folder.
  ASSERT_EQ(m->Count(), 2);
  m->Delete(1);
  EXPECT_EQ(m->Count(), 1);
  EXPECT_FALSE(m->distributionExists(portable));
  // The manager is still alive here, so the section has to be gone from the file as soon as Delete
  // returns.
  QFile read(fAuth + u"/reamanager.ini"_s);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_FALSE(TIniText(read.readAll()).sectionNames().contains(TReaManager::keyOf(portable)));
}

// --- What scripts see ---

struct TScriptRow {
  const char* Name;
  const char16_t* Program;
  // Checked for failing scripts too. They set r to 'a' before the failing statement and to 'b'
  // after it, so 'a' shows that the script stopped in between.
  const char16_t* Result;     // the text of r after the run
  const char16_t* ErrorStart; // the error report's start; nullptr: runs through
};
void PrintTo(const TScriptRow& row, std::ostream* os)
{
  *os << row.Name;
}

class ReaScripts : public TReaFixture, public testing::WithParamInterface<TScriptRow> {};

// m is the manager; p a portable folder with a 64-bit reaper.exe 7.1.2.3, k its key; q a folder
// without.
TEST_P(ReaScripts, ReachTheManagerAndItsInstallations)
{
  const QString portable = fTmp.path() + u"/portable"_s;
  putReaper(portable);
  const auto m = manager();
  // The manager is made outside and passed by reference, so it outlives the engine that runScript
  // creates and ends.
  const TScriptOutcome run =
      runScript(*m,
                QString::fromUtf16(GetParam().Program),
                {{u"p"_s, portable}, {u"q"_s, fTmp.path() + u"/planned"_s}, {u"k"_s, TReaManager::keyOf(portable)}});
  if (GetParam().ErrorStart) {
    EXPECT_FALSE(run.Ran);
    // Asserted before the element is read, and it also limits a failing script to one report.
    ASSERT_EQ(run.Reports.size(), 1);
    // Only the beginning is compared, which leaves room for further text after the message.
    EXPECT_TRUE(run.Reports[0].startsWith(QString::fromUtf16(GetParam().ErrorStart))) << run.Reports[0].toStdString();
  } else {
    EXPECT_TRUE(run.Ran) << run.Reports.join(u'\n').toStdString();
  }
  EXPECT_EQ(run.R, QString::fromUtf16(GetParam().Result));
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    ReaScripts,
    testing::Values(
        TScriptRow{"AddAndPublished",
                   u"inst := m.Add(p); r := IntToStr(m.Count) + ' ' + IntToStr(inst.Index) + ' ' + "
                   u"inst.Version + ' ' + IntToStr(inst.Major);",
                   u"2 1 7.1.2.3 7",
                   nullptr},
        TScriptRow{"Flags",
                   u"inst := m.Add(p); inst.UninstallRequest := true; inst.exists := false; "
                   u"inst.Enabled := false; r := B(inst.uninstallrequest) + B(inst.EXISTS) + B(inst.enabled) + "
                   u"B(inst.portable) + "
                   u"B(inst.is64bit) + B(inst.swsexists) + B(inst.vyndenabled);",
                   u"TTFTTFF",
                   nullptr},
        TScriptRow{"DistributionExists",
                   u"m.Add(p); r := B(m.distributionexists(p + '/')) + B(m.DistributionExists(q));",
                   u"TF",
                   nullptr},
        TScriptRow{"SectionThroughTheSet", u"r := m.vynd.Name;", u"vynd", nullptr},
        TScriptRow{
            "BitDepthError", u"r := 'a'; inst := m.Add(p); inst.is32bit := true; r := 'b';", u"a", u"error_bit_depth"},
        TScriptRow{
            "MajorError", u"r := 'a'; inst := m.Add(p); inst.Major := 6; r := 'b';", u"a", u"error_major_version"},
        TScriptRow{"IndexError", u"r := 'a'; m.distributions(5); r := 'b';", u"a", u"List index out of bounds (5)"},
        TScriptRow{"ScriptMadeInstallationIsOutsideTheList",
                   u"inst := TReaDistribution.Create(m, 'scripts', q); r := IntToStr(inst.Index) + ' ' + "
                   u"IntToStr(m.Count) + ' ' + B(inst.portable); inst.Free;",
                   u"-1 1 T",
                   nullptr},
        // The real machine's defaults: no registry, the root "/" of a system without 32-bit
        // programs.
        TScriptRow{"ScriptMadeManagerOnThisMachine",
                   u"mm := TReaManager.Create(nil); r := IntToStr(mm.Count) + ' ' + mm.distributions(0).Path; mm.Free;",
                   u"1 /Program Files/REAPER",
                   nullptr},
        TScriptRow{"ScriptMadeInstallationOutlivesItsManager",
                   u"mm := TReaManager.Create(nil); inst := TReaDistribution.Create(mm, 'scripts', q); mm.Free; "
                   u"r := IntToStr(inst.Index); inst.Reinit; r := 'reached';",
                   u"-1",
                   u"TReaDistribution: the manager is gone"},
        TScriptRow{"Reinit", u"r := B(m.Add(q).Reinit().portable);", u"T", nullptr},
        // The folder a scan found stays the installation's: its section's path is not the
        // scripts' to move.
        TScriptRow{"PathIsNotTheScripts",
                   u"inst := m.Add(p); r := 'a'; m.get(k).path := q; r := 'b';",
                   u"a",
                   u"Can't change parameter, read-only"},
        TScriptRow{"PathThroughItsParameterObject",
                   u"inst := m.Add(p); r := 'a'; m.get(k)._path.Value := q; r := 'b';",
                   u"a",
                   u"Can't change parameter, read-only"}),
    test_rows::TNameFrom<&TScriptRow::Name>());

} // namespace

namespace {

// Every declaration text of both classes, byte for byte, with the published properties.
TEST(ReaRegistration, DeclaresTheConstructorsMethodsAndProperties)
{
  // Flattens a class description in a fixed order, with constructors, then methods, then
  // properties, so a changed order of registration fails just as a changed text does.
  const auto texts = [](const TClassInfo& info) {
    QStringList lines;
    for (const TMethodInfo& m : info.Constructors)
      lines.append(u"constructor "_s + m.Declaration);
    for (const TMethodInfo& m : info.Methods)
      lines.append(m.Declaration);
    for (const TPropertyInfo& p : info.Properties)
      lines.append(u"property "_s + p.Name + u": "_s + p.TypeName);
    return lines;
  };
  // The comparison is case-sensitive, so the mixed spellings TReamanager and TReadistribution are
  // part of what is expected, although scripts reach members in any case.
  EXPECT_EQ(texts(TReaDistribution::ScriptClassInfo()),
            (QStringList{u"constructor Create(aOwner: TReamanager; aName, aPath: string)"_s,
                         u"Reinit(): TReadistribution"_s,
                         u"property Index: Integer"_s,
                         u"property Path: string"_s,
                         u"property swsPath: string"_s,
                         u"property vyndPath: string"_s,
                         u"property Version: string"_s,
                         u"property swsVersion: string"_s,
                         u"property vyndVersion: string"_s,
                         u"property Major: Cardinal"_s}));
  EXPECT_EQ(texts(TReaManager::ScriptClassInfo()),
            (QStringList{u"constructor Create(aOwner: TObject)"_s,
                         u"distributions(aIndex: integer): TReaDistribution"_s,
                         u"Add(aPath: string): TReaDistribution"_s,
                         u"Delete(aIndex: integer)"_s,
                         u"property machineId: Int64"_s,
                         u"property Count: Integer"_s,
                         u"property homePath: string"_s}));
  // Compares addresses: the parent has to be the very object that describes the configuration
  // manager's class, not an equal copy.
  EXPECT_EQ(TReaManager::ScriptClassInfo().Parent, &ConfigManagerClassInfo());
}

} // namespace
