// Removing REAPER and its plug-ins: the program's plug-in without its uninstaller, the SWS
// file, the refusals of a portable folder's deletion, the user's answer, links inside the
// folder, and the uninstallers handed to the launcher.
#include "tests/TestRowName.h"
#include "tests/screens/ReaFixture.h"

using namespace rea_test;

namespace {

// Runs the removal methods of a distribution against folders built under the fixture's temporary
// directory, then checks what is left on disk, what was asked and what was launched. Each test
// lays out its files, and any registry entries, before it makes the manager, so that the scan sees
// them. Removal of a portable folder goes through the fixture's dialogs, whose answers must be set
// before the call; uninstallers go through its launcher, which records each start in fLaunches.
// The parameterized suites keep their cases in row structs, with placeholders for paths known only
// at run time.
const char16_t* const kLibraries[] = {u"dolapi32.dll",
                                      u"nvdaControllerClient64.dll",
                                      u"nvdaControllerClient32.dll",
                                      u"libeay32.dll",
                                      u"SAAPI64.dll",
                                      u"SAAPI32.dll",
                                      u"ssleay32.dll",
                                      u"Tolk.dll"};

// QFileInfo::exists follows a link, so it is false for a link whose target is gone. The second
// test counts such a link as present, which keeps a leftover dangling link from passing as
// deleted.
bool there(const QString& path)
{
  return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

TEST_F(TReaFixture, UninstallVyndWithoutItsUninstallerKeepsConfigurations)
{
  const QString folder = fTmp.path() + u"/portable"_s;
  putReaper(folder);
  const QString plugin = put(folder + u"/UserPlugins/reaper_vynd-x64.dll"_s);
  put(folder + u"/Vynd/readme.txt"_s);
  put(folder + u"/Vynd/sounds/a.ogg"_s);
  const QString config = put(folder + u"/Vynd/configurations/user.ini"_s);
  for (const char16_t* library : kLibraries)
    put(folder + u'/' + QString::fromUtf16(library));
  // A library outside the list, as a control: the removal must go by name and not sweep up every
  // DLL beside reaper.exe.
  const QString other = put(folder + u"/other.dll"_s);
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  ASSERT_TRUE(d->VyndExists());
  EXPECT_TRUE(d->uninstallvynd());
  // The exact list shows that the readme and the sounds folder went and that configurations is the
  // one entry kept.
  EXPECT_EQ(QDir(folder + u"/Vynd"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{u"configurations"_s});
  EXPECT_TRUE(there(config));
  for (const char16_t* library : kLibraries)
    EXPECT_FALSE(there(folder + u'/' + QString::fromUtf16(library))) << QString::fromUtf16(library).toStdString();
  EXPECT_FALSE(there(plugin));
  EXPECT_TRUE(there(other));
  EXPECT_TRUE(there(folder + u"/reaper.exe"_s));
  // No unins000.exe was put into the Vynd folder, so the files are deleted directly and nothing is
  // launched.
  EXPECT_TRUE(fLaunches.empty());
}

TEST_F(TReaFixture, UninstallSwsDeletesItsFileOnly)
{
  const QString folder = fTmp.path() + u"/portable"_s;
  putReaper(folder);
  const QString sws = put(folder + u"/UserPlugins/reaper_sws-x64.dll"_s);
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  EXPECT_TRUE(d->uninstallsws());
  EXPECT_FALSE(there(sws));
  EXPECT_TRUE(there(folder + u"/reaper.exe"_s));
  // The flags wait for the next scan.
  EXPECT_TRUE(d->SwsExists());
  EXPECT_FALSE(d->Reinit()->SwsExists());
  // With the file already gone, a second removal has nothing to delete and reports false.
  EXPECT_FALSE(d->uninstallsws());
}

// One folder whose deletion must be refused, with the exact reason expected. Folder also takes
// "<dirs-data>" and "<root-link>", which the test body resolves.
struct TRefusalRow {
  const char* Name;
  // The folder: "<tmp>", "<home>", "<data>" stand for the fixture's folders.
  const char16_t* Folder;
  bool WithReaper;
  const char16_t* Reason;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown as
// raw bytes.
void PrintTo(const TRefusalRow& row, std::ostream* os)
{
  *os << row.Name;
}

class PortableRefusal : public TReaFixture, public testing::WithParamInterface<TRefusalRow> {};

TEST_P(PortableRefusal, DeletesNothingAndAsksNothing)
{
  const TRefusalRow& row = GetParam();
  QString folder = QString::fromUtf16(row.Folder);
  // "<data>" does not match inside "<dirs-data>", as the bracket belongs to the pattern, so the
  // order of these replacements does not matter. For example "<dirs-data>/reaper" becomes
  // Dirs.Data followed by "/reaper".
  folder.replace(u"<home>"_s, fHome).replace(u"<data>"_s, fData).replace(u"<dirs-data>"_s, Dirs.Data);
  folder.replace(u"<tmp>"_s, fTmp.path());
  // The root is reached through a link in the temporary directory, so the refusal has to look at
  // where the link leads and not at its own path.
  if (folder == u"<root-link>"_s) {
    folder = fTmp.path() + u"/rootlink"_s;
    ASSERT_TRUE(QFile::link(u"/"_s, folder));
  }
  QDir().mkpath(folder);
  if (row.WithReaper)
    putReaper(folder);
  // No marker for the root row: put would write through the link into the real root directory. An
  // empty marker skips the check below.
  const QString marker = folder == fTmp.path() + u"/rootlink"_s ? QString() : put(folder + u"/keep.txt"_s);
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  ASSERT_TRUE(d->Portable());
  EXPECT_EQ(d->portableRemovalRefusal(), QString::fromUtf16(row.Reason));
  // Yes is ready on purpose: if a question were asked after all, the deletion would go ahead and
  // the checks below would fail.
  dialogs().setAnswers({TMessageAnswer::Yes});
  EXPECT_FALSE(d->uninstall());
  EXPECT_TRUE(dialogs().messages().empty());
  if (!marker.isEmpty()) {
    EXPECT_TRUE(there(marker));
  }
  if (row.WithReaper) {
    EXPECT_TRUE(there(folder + u"/reaper.exe"_s));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    PortableRefusal,
    testing::Values(TRefusalRow{"NoReaper", u"<tmp>/planned", false, u"REAPER was not found there"},
                    TRefusalRow{"HomeFolder", u"<home>", true, u"the user's own folder or one holding it"},
                    TRefusalRow{"ApplicationData", u"<data>", true, u"the user's own folder or one holding it"},
                    TRefusalRow{"AncestorOfHome", u"<tmp>", true, u"the user's own folder or one holding it"},
                    TRefusalRow{
                        "InsideTheDataFolder", u"<dirs-data>/reaper", true, u"one of the program's own folders"},
                    TRefusalRow{"TheRoot", u"<root-link>", false, u"a file-system root"}),
    test_rows::TNameFrom<&TRefusalRow::Name>());

// Deleted is both the expected result of uninstall and whether the folder disappears; closing the
// question counts as No.
struct TAnswerRow {
  const char* Name;
  TMessageAnswer Answer;
  bool Deleted;
};
void PrintTo(const TAnswerRow& row, std::ostream* os)
{
  *os << row.Name;
}

class PortableAnswer : public TReaFixture, public testing::WithParamInterface<TAnswerRow> {};

TEST_P(PortableAnswer, DeletesOnlyAfterYes)
{
  const QString folder = fTmp.path() + u"/portable"_s;
  putReaper(folder);
  const QString sws = put(folder + u"/UserPlugins/reaper_sws-x64.dll"_s);
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  dialogs().setAnswers({GetParam().Answer});
  EXPECT_EQ(d->uninstall(), GetParam().Deleted);
  // An assertion that stops the test, because the next lines index the first message.
  ASSERT_EQ(dialogs().messages().size(), 1u);
  EXPECT_TRUE(dialogs().messages()[0].Text.contains(folder));
  EXPECT_EQ(dialogs().messages()[0].Buttons, TMessageButtons::YesNo);
  EXPECT_EQ(there(folder), !GetParam().Deleted);
  EXPECT_EQ(there(sws), !GetParam().Deleted);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         PortableAnswer,
                         testing::Values(TAnswerRow{"Yes", TMessageAnswer::Yes, true},
                                         TAnswerRow{"No", TMessageAnswer::No, false},
                                         TAnswerRow{"Closed", TMessageAnswer::Closed, false}),
                         test_rows::TNameFrom<&TAnswerRow::Name>());

TEST_F(TReaFixture, ALinkInsideThePortableFolderLeavesItsTargetAlone)
{
  const QString folder = fTmp.path() + u"/portable"_s;
  putReaper(folder);
  const QString outside = put(fTmp.path() + u"/outside/precious.txt"_s);
  // One link to a directory and one to a file: a deletion that followed either would take
  // precious.txt with it. The links themselves must go, or the folder could not be removed.
  ASSERT_TRUE(QFile::link(fTmp.path() + u"/outside"_s, folder + u"/linked"_s));
  ASSERT_TRUE(QFile::link(outside, folder + u"/precious.txt"_s));
  const auto m = manager();
  dialogs().setAnswers({TMessageAnswer::Yes});
  EXPECT_TRUE(m->Add(folder)->uninstall());
  EXPECT_FALSE(there(folder));
  EXPECT_TRUE(there(outside));
}

struct TUninstallerRow {
  const char* Name;
  bool Is64;
  // Only whether this is empty matters to the test; the file put is Uninstall.exe in either case.
  const char16_t* Uninstaller;  // relative to the standard folder; empty: none
  const char16_t* NativeString; // the native entry's UninstallString; "<u>": the uninstaller
  const char16_t* WowString;
  bool Real; // the real launcher (else one answering true)
  bool Result;
  // Whether the launcher was called, which differs from Result when it is called and refuses.
  bool Started;
};
void PrintTo(const TUninstallerRow& row, std::ostream* os)
{
  *os << row.Name;
}

class StandardUninstall : public TReaFixture, public testing::WithParamInterface<TUninstallerRow> {};

TEST_P(StandardUninstall, GoesThroughTheLauncher)
{
  const TUninstallerRow& row = GetParam();
  make64BitSystem();
  const QString folder = row.Is64 ? fRoot + u"/Program Files/REAPER (x64)"_s : fRoot + u"/Program Files (x86)/REAPER"_s;
  putReaper(folder, row.Is64);
  QDir().mkpath(folder + u"/InstallData"_s);
  const QString uninstaller = folder + u"/Uninstall.exe"_s;
  if (*row.Uninstaller)
    put(uninstaller, buildPe({}));
  // The path holds spaces, as in "Program Files", so the registry value wraps it in quotes. The
  // launch expected below carries the path without them.
  const auto quoted = [&](const char16_t* value) {
    return QString::fromUtf16(value).replace(u"<u>"_s, u'"' + uninstaller + u'"');
  };
  // An empty row string leaves the value unset instead of storing an empty one. The first argument
  // selects the entry: false for the native one, true for the Wow one.
  if (*row.NativeString)
    fRegistry.set(false, u"UninstallString"_s, quoted(row.NativeString));
  if (*row.WowString)
    fRegistry.set(true, u"UninstallString"_s, quoted(row.WowString));
  if (!row.Real)
    fLaunchAnswer = [](const QString&, const QString&) { return true; };
  const auto m = manager();
  // The 64-bit standard folder is expected at index 0 and the 32-bit one at index 1; the path
  // check below confirms the right one was taken.
  TReaDistribution* d = m->distributions(row.Is64 ? 0 : 1);
  ASSERT_EQ(d->Path(), folder);
  EXPECT_EQ(d->uninstall(), row.Result);
  if (row.Started) {
    EXPECT_EQ(fLaunches, (std::vector<TLaunch>{{uninstaller, u"/S"_s}}));
  } else {
    EXPECT_TRUE(fLaunches.empty());
  }
  // The uninstaller is not really run here, so reaper.exe must remain: uninstall itself deletes
  // nothing from a standard folder.
  EXPECT_TRUE(there(folder + u"/reaper.exe"_s));
}

// Without any registry entry, the 64-bit row still starts the Uninstall.exe in its folder. In the
// last row the only entry is the native one, which does not serve a 32-bit installation, so
// nothing starts although the file exists.
INSTANTIATE_TEST_SUITE_P(
    Rows,
    StandardUninstall,
    testing::Values(
        // The real launcher refuses a Windows program: false, and nothing ran.
        TUninstallerRow{"RealLauncherRefuses", true, u"Uninstall.exe", u"", u"", true, false, true},
        TUninstallerRow{"FolderUninstaller", true, u"Uninstall.exe", u"", u"", false, true, true},
        TUninstallerRow{"RegistryUninstaller", true, u"Uninstall.exe", u"<u>", u"", false, true, true},
        TUninstallerRow{"NoUninstaller", true, u"", u"", u"", false, false, false},
        TUninstallerRow{"ThirtyTwoBitWithOwnEntry", false, u"Uninstall.exe", u"", u"<u>", false, true, true},
        TUninstallerRow{
            "ThirtyTwoBitWithTheNativeEntryOnly", false, u"Uninstall.exe", u"<u>", u"", false, false, false}),
    test_rows::TNameFrom<&TUninstallerRow::Name>());

TEST_F(TReaFixture, UninstallVyndHandsItsUninstallerToTheLauncher)
{
  const QString folder = fTmp.path() + u"/portable"_s;
  putReaper(folder);
  const QString plugin = put(folder + u"/UserPlugins/reaper_vynd-x64.dll"_s);
  // The presence of this file switches uninstallvynd from deleting files itself to launching the
  // uninstaller.
  const QString uninstaller = put(folder + u"/Vynd/unins000.exe"_s, buildPe({}));
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  // The real launcher refuses: false, and the plug-in stays.
  EXPECT_FALSE(d->uninstallvynd());
  EXPECT_EQ(fLaunches, (std::vector<TLaunch>{{uninstaller, u"/SILENT"_s}}));
  // A refused launch must not fall back to deleting the files directly.
  EXPECT_TRUE(there(plugin));
  EXPECT_TRUE(there(uninstaller));
}

} // namespace
