// Removing REAPER and its plug-ins: the program's plug-in without its uninstaller, the SWS
// file, the refusals of a portable folder's deletion, the user's answer, links inside the
// folder, the uninstallers handed to the launcher, and the checks made at the moment of a
// removal: a folder changed since its scan, or a path a script tried to move, is never acted on.
#include "tests/TestRowName.h"
#include "tests/screens/rea/ReaFixture.h"

using namespace rea_test;

namespace {

// The removal of the program's plug-in has to delete each of these from the folder that holds
// reaper.exe. They go by name, not by extension: the first test puts other.dll beside them and
// expects it to stay.
const char16_t* const kLibraries[] = {u"dolapi32.dll",
                                      u"nvdaControllerClient64.dll",
                                      u"nvdaControllerClient32.dll",
                                      u"libeay32.dll",
                                      u"SAAPI64.dll",
                                      u"SAAPI32.dll",
                                      u"ssleay32.dll",
                                      u"Tolk.dll"};

// QFileInfo::exists follows links and is false for a link whose target is gone. The second test
// counts such a link as present, so a false answer means that nothing is left at the path itself.
bool there(const QString& path)
{
  return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// No Vynd/unins000.exe is put here, so uninstallvynd() has to delete the files itself and start no
// program.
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
  const QString other = put(folder + u"/other.dll"_s);
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  ASSERT_TRUE(d->VyndExists());
  EXPECT_TRUE(d->uninstallvynd());
  // AllEntries lists files and folders alike, so this one comparison shows that readme.txt and the
  // whole sounds folder are gone while the Vynd folder stays to hold the configurations.
  EXPECT_EQ(QDir(folder + u"/Vynd"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{u"configurations"_s});
  EXPECT_TRUE(there(config));
  for (const char16_t* library : kLibraries)
    EXPECT_FALSE(there(folder + u'/' + QString::fromUtf16(library))) << QString::fromUtf16(library).toStdString();
  EXPECT_FALSE(there(plugin));
  EXPECT_TRUE(there(other));
  EXPECT_TRUE(there(folder + u"/reaper.exe"_s));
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
  // With the file already gone there is nothing to delete, and a repeated call reports false
  // rather than success.
  EXPECT_FALSE(d->uninstallsws());
}

struct TRefusalRow {
  const char* Name;
  // The folder: "<tmp>", "<home>", "<data>" stand for the fixture's folders.
  const char16_t* Folder;
  // True for the rows refused because of where the folder is or what it is, so that a missing
  // REAPER can't be the cause. TheRoot must have false, as putReaper would write through the link
  // into the real root.
  bool WithReaper;
  const char16_t* Reason;
};
void PrintTo(const TRefusalRow& row, std::ostream* os)
{
  *os << row.Name;
}

class PortableRefusal : public TReaFixture, public testing::WithParamInterface<TRefusalRow> {};

TEST_P(PortableRefusal, DeletesNothingAndAsksNothing)
{
  const TRefusalRow& row = GetParam();
  QString folder = QString::fromUtf16(row.Folder);
  folder.replace(u"<home>"_s, fHome).replace(u"<data>"_s, fData).replace(u"<dirs-data>"_s, Dirs.Data);
  folder.replace(u"<tmp>"_s, fTmp.path());
  // These two names stand for a whole path, not a part of one. The link is made inside the
  // temporary folder and its own path is given to the manager, so the refusal has to look at what
  // the path is and where it leads.
  if (folder == u"<root-link>"_s) {
    folder = fTmp.path() + u"/rootlink"_s;
    ASSERT_TRUE(QFile::link(u"/"_s, folder));
  } else if (folder == u"<reaper-link>"_s) {
    folder = fTmp.path() + u"/reaperlink"_s;
    ASSERT_TRUE(QDir().mkpath(fTmp.path() + u"/real"_s));
    ASSERT_TRUE(QFile::link(fTmp.path() + u"/real"_s, folder));
  }
  QDir().mkpath(folder);
  // For the link to a REAPER folder this writes through the link into "real", so REAPER is found
  // there and only the link itself is left as a ground for refusal.
  if (row.WithReaper)
    putReaper(folder);
  // Under the root link a marker would land in the real file-system root, so that row gets an
  // empty path and skips the check below.
  const QString marker = folder == fTmp.path() + u"/rootlink"_s ? QString() : put(folder + u"/keep.txt"_s);
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  ASSERT_TRUE(d->Portable());
  EXPECT_EQ(d->removalRefusal(), QString::fromUtf16(row.Reason));
  // A Yes is ready in case a question is asked: a refusal that came too late would then delete the
  // folder and leave a message, and the checks below would fail.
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

// TheRoot has no REAPER put in it either, yet expects the reason about the root, and it is reached
// by a link, yet isn't refused as one. The order of the checks behind removalRefusal() therefore
// matters to these rows.
INSTANTIATE_TEST_SUITE_P(
    Rows,
    PortableRefusal,
    testing::Values(TRefusalRow{"NoReaper", u"<tmp>/planned", false, u"REAPER was not found there"},
                    TRefusalRow{"HomeFolder", u"<home>", true, u"the user's own folder or one holding it"},
                    TRefusalRow{"ApplicationData", u"<data>", true, u"the user's own folder or one holding it"},
                    TRefusalRow{"AncestorOfHome", u"<tmp>", true, u"the user's own folder or one holding it"},
                    TRefusalRow{
                        "InsideTheDataFolder", u"<dirs-data>/reaper", true, u"one of the program's own folders"},
                    TRefusalRow{"TheRoot", u"<root-link>", false, u"a file-system root"},
                    TRefusalRow{"ALinkToAReaperFolder", u"<reaper-link>", true, u"it is a link"}),
    test_rows::TNameFrom<&TRefusalRow::Name>());

struct TAnswerRow {
  const char* Name;
  TMessageAnswer Answer;
  // Serves both as the expected result of uninstall() and as the expected fate of the files: for
  // No it is false, so the call returns false and the folder must still be there.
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
  ASSERT_EQ(dialogs().messages().size(), 1u);
  EXPECT_TRUE(dialogs().messages()[0].Text.contains(folder));
  EXPECT_EQ(dialogs().messages()[0].Buttons, TMessageButtons::YesNo);
  EXPECT_EQ(there(folder), !GetParam().Deleted);
  // Checked apart from the folder, so that a removal which emptied part of the tree after No or a
  // closed box would be noticed.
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
  // One link leads to a folder and the next to a file. The removal must delete the links
  // themselves; descending into "linked" would delete precious.txt outside the portable folder.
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
  const char16_t* Uninstaller;  // relative to the standard folder; empty: none
  const char16_t* NativeString; // the native entry's UninstallString; "<u>": the uninstaller
  const char16_t* WowString;
  bool Real; // the real launcher (else one answering true)
  bool Result;
  // Whether the uninstaller was handed to the launcher, not whether it ran. RealLauncherRefuses
  // has Started true and Result false: the call is recorded, then refused.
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
  // The system, the files and the registry are all set up before manager(), because the standard
  // installations are then taken from distributions() with no Add or rescan in the test.
  make64BitSystem();
  const QString folder = row.Is64 ? fRoot + u"/Program Files/REAPER (x64)"_s : fRoot + u"/Program Files (x86)/REAPER"_s;
  putReaper(folder, row.Is64);
  QDir().mkpath(folder + u"/InstallData"_s);
  const QString uninstaller = folder + u"/Uninstall.exe"_s;
  if (*row.Uninstaller)
    put(uninstaller, buildPe({}));
  // Puts the uninstaller's path in double quotes, as the folder names hold spaces. The launch
  // expected below has the bare path, so the quotes must be taken off before the launcher gets it.
  const auto quoted = [&](const char16_t* value) {
    return QString::fromUtf16(value).replace(u"<u>"_s, u'"' + uninstaller + u'"');
  };
  // An empty column leaves the value unset, which is not the same as setting an empty string. The
  // first argument picks the entry: false for the native one, true for the WOW one.
  if (*row.NativeString)
    fRegistry.set(false, u"UninstallString"_s, quoted(row.NativeString));
  if (*row.WowString)
    fRegistry.set(true, u"UninstallString"_s, quoted(row.WowString));
  if (!row.Real)
    fLaunchAnswer = [](const QString&, const QString&) { return true; };
  const auto m = manager();
  // On this 64-bit system index 0 is the 64-bit standard installation and index 1 the 32-bit one;
  // the assertion on Path() guards that order.
  TReaDistribution* d = m->distributions(row.Is64 ? 0 : 1);
  ASSERT_EQ(d->Path(), folder);
  EXPECT_EQ(d->uninstall(), row.Result);
  if (row.Started) {
    EXPECT_EQ(fLaunches, (std::vector<TLaunch>{{uninstaller, u"/S"_s}}));
  } else {
    EXPECT_TRUE(fLaunches.empty());
  }
  // Holds for every row, even where the launcher answers true: uninstall() leaves the deleting to
  // the uninstaller and removes nothing of a standard installation itself.
  EXPECT_TRUE(there(folder + u"/reaper.exe"_s));
}

// A 64-bit installation without a registry string still uses the Uninstall.exe in its folder. The
// last row has that file too, but the only string is in the native entry, and nothing may be
// started for the 32-bit installation.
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

// Here unins000.exe lies in the Vynd folder, so the removal goes to the launcher with /SILENT.
// When the launcher refuses, there must be no falling back to deleting the files directly, as
// happens when no uninstaller exists.
TEST_F(TReaFixture, UninstallVyndHandsItsUninstallerToTheLauncher)
{
  const QString folder = fTmp.path() + u"/portable"_s;
  putReaper(folder);
  const QString plugin = put(folder + u"/UserPlugins/reaper_vynd-x64.dll"_s);
  const QString uninstaller = put(folder + u"/Vynd/unins000.exe"_s, buildPe({}));
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  // The real launcher refuses: false, and the plug-in stays.
  EXPECT_FALSE(d->uninstallvynd());
  EXPECT_EQ(fLaunches, (std::vector<TLaunch>{{uninstaller, u"/SILENT"_s}}));
  EXPECT_TRUE(there(plugin));
  EXPECT_TRUE(there(uninstaller));
}

// --- Checked at the moment of the removal ---

// A portable installation with both plug-ins, the program's plug-in's folder, its libraries
// and a file of the user's; the paths of what must stay.
struct TPortableTree {
  QString Folder;
  // Full paths as put() returned them. reaper.exe is not among them, because some cases delete it
  // on purpose.
  QStringList Files;
};
TPortableTree putPortable(const QString& folder)
{
  putReaper(folder);
  TPortableTree tree{folder, {}};
  for (const QString& file : {u"/UserPlugins/reaper_sws-x64.dll"_s,
                              u"/UserPlugins/reaper_vynd-x64.dll"_s,
                              u"/Vynd/readme.txt"_s,
                              u"/Tolk.dll"_s,
                              u"/keep.txt"_s})
    tree.Files.append(put(folder + file));
  return tree;
}

enum class TChange {
  ReaperRemoved,      // reaper.exe deleted after the scan
  SwappedForALink,    // the folder moved away and a link to it put in its place
  ReaperRemovedInBox, // reaper.exe deleted while the question is open
};
enum class TRemoval { Uninstall, UninstallVynd, UninstallSws };

struct TChangeRow {
  const char* Name;
  TChange Change;
  TRemoval Removal;
};
void PrintTo(const TChangeRow& row, std::ostream* os)
{
  *os << row.Name;
}

class ChangedSinceTheScan : public TReaFixture, public testing::WithParamInterface<TChangeRow> {};

TEST_P(ChangedSinceTheScan, RemovesNothing)
{
  const TChangeRow& row = GetParam();
  const QString folder = fTmp.path() + u"/portable"_s;
  TPortableTree tree = putPortable(folder);
  const auto m = manager();
  TReaDistribution* d = m->Add(folder);
  // The flags of the scan say that all three are there, so a removal that trusted them would go
  // ahead. The refusals below can only come from looking at the disk again.
  ASSERT_TRUE(d->Exists() && d->SwsExists() && d->VyndExists());
  switch (row.Change) {
  case TChange::ReaperRemoved: ASSERT_TRUE(QFile::remove(folder + u"/reaper.exe"_s)); break;
  case TChange::SwappedForALink: {
    const QString moved = fTmp.path() + u"/moved"_s;
    ASSERT_TRUE(QDir().rename(folder, moved));
    ASSERT_TRUE(QFile::link(moved, folder));
    // The files now live under "moved", so the expected paths follow them: portable/keep.txt
    // becomes moved/keep.txt. reaper.exe can still be reached through the link, so a check for
    // that file alone would not stop the removal.
    for (QString& file : tree.Files)
      file.replace(folder, moved);
    break;
  }
  case TChange::ReaperRemovedInBox:
    // Runs while the box is open, after the checks made before the question have passed. The
    // folder must therefore be checked once more after the Yes.
    dialogs().setWhileOpen([&] { EXPECT_TRUE(QFile::remove(folder + u"/reaper.exe"_s)); });
    break;
  }
  dialogs().setAnswers({TMessageAnswer::Yes});
  switch (row.Removal) {
  case TRemoval::Uninstall: EXPECT_FALSE(d->uninstall()); break;
  case TRemoval::UninstallVynd: EXPECT_FALSE(d->uninstallvynd()); break;
  case TRemoval::UninstallSws: EXPECT_FALSE(d->uninstallsws()); break;
  }
  for (const QString& file : tree.Files)
    EXPECT_TRUE(there(file)) << file.toStdString();
  // A change made before the call is refused without a question. Only the change made inside the
  // box needs the box to have been shown, once.
  EXPECT_EQ(dialogs().messages().size(), row.Change == TChange::ReaperRemovedInBox ? 1u : 0u);
  EXPECT_TRUE(fLaunches.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    ChangedSinceTheScan,
    testing::Values(TChangeRow{"ReaperRemovedThenUninstall", TChange::ReaperRemoved, TRemoval::Uninstall},
                    TChangeRow{"ReaperRemovedThenUninstallVynd", TChange::ReaperRemoved, TRemoval::UninstallVynd},
                    TChangeRow{"ReaperRemovedThenUninstallSws", TChange::ReaperRemoved, TRemoval::UninstallSws},
                    TChangeRow{"SwappedForALinkThenUninstall", TChange::SwappedForALink, TRemoval::Uninstall},
                    TChangeRow{"SwappedForALinkThenUninstallVynd", TChange::SwappedForALink, TRemoval::UninstallVynd},
                    TChangeRow{"SwappedForALinkThenUninstallSws", TChange::SwappedForALink, TRemoval::UninstallSws},
                    TChangeRow{
                        "ReaperRemovedWhileTheQuestionIsOpen", TChange::ReaperRemovedInBox, TRemoval::Uninstall}),
    test_rows::TNameFrom<&TChangeRow::Name>());

struct TMoveRow {
  const char* Name;
  // Run with m the manager, p the portable folder, k its key, v another folder; inst is the
  // installation of p.
  const char16_t* Program;
  // The script's move goes through the settings file read again (else through the section).
  bool ThroughTheFile;
};
void PrintTo(const TMoveRow& row, std::ostream* os)
{
  *os << row.Name;
}

class ScriptMovesThePath : public TReaFixture, public testing::WithParamInterface<TMoveRow> {};

// The removals act on the folder the scan found, whatever a script did to the section's path
// meanwhile, and the question names that folder.
TEST_P(ScriptMovesThePath, TheRemovalActsOnTheScannedFolder)
{
  const TMoveRow& row = GetParam();
  const QString portable = fTmp.path() + u"/portable"_s;
  putPortable(portable);
  // The victim holds what a misled removal would delete: a Vynd folder and Tolk.dll for the
  // plug-in, and keep.txt for a removal of the whole folder.
  const QString victim = fTmp.path() + u"/victim"_s;
  const QStringList victimFiles = {
      put(victim + u"/Vynd/precious.txt"_s), put(victim + u"/Tolk.dll"_s), put(victim + u"/keep.txt"_s)};
  const QString key = TReaManager::keyOf(portable);
  // The section carries the key of the portable folder but the path of the victim, so reading the
  // file again would point the installation elsewhere. It is written before the manager is made,
  // and the script's Load(true) reads it.
  if (row.ThroughTheFile)
    put(Dirs.Data + u"/config/reamanager.ini"_s, (u"["_s + key + u"]\npath="_s + victim + u'\n').toUtf8());
  const auto m = manager();
  dialogs().setAnswers({TMessageAnswer::Yes});
  // inst is taken before the row's program runs, so the script holds the installation of the
  // portable folder when the path is moved.
  const TScriptOutcome run = runScript(*m,
                                       u"inst := m.Add(p);\n"_s + QString::fromUtf16(row.Program),
                                       {{u"p"_s, portable}, {u"v"_s, victim}, {u"k"_s, key}});
  EXPECT_TRUE(run.Ran) << run.Reports.join(u'\n').toStdString();
  // The removal has to succeed, not merely spare the victim: refusing would give another text than
  // T.
  EXPECT_EQ(run.R, u"T"_s);
  for (const QString& file : victimFiles)
    EXPECT_TRUE(there(file)) << file.toStdString();
  // A removal that asks nothing leaves the list empty and passes here; any question that was asked
  // must name the scanned folder and not the victim.
  for (const auto& message : dialogs().messages()) {
    EXPECT_TRUE(message.Text.contains(portable)) << message.Text.toStdString();
    EXPECT_FALSE(message.Text.contains(victim)) << message.Text.toStdString();
  }
  // This file goes both when the plug-in is removed and when the whole folder is, so one check
  // serves all rows.
  EXPECT_FALSE(there(portable + u"/UserPlugins/reaper_vynd-x64.dll"_s));
}

// The try around the assignment lets the row run on whether the section rejects the new path or
// takes it; either way the removal must act on the portable folder.
INSTANTIATE_TEST_SUITE_P(
    Rows,
    ScriptMovesThePath,
    testing::Values(
        TMoveRow{"SectionThenUninstallVynd", u"try m.get(k).path := v; except end; r := B(inst.uninstallvynd);", false},
        TMoveRow{"SectionThenUninstall", u"try m.get(k).path := v; except end; r := B(inst.uninstall);", false},
        TMoveRow{"FileThenUninstallVynd", u"m.Load(true); r := B(inst.uninstallvynd);", true},
        TMoveRow{"FileThenUninstall", u"m.Load(true); r := B(inst.uninstall);", true}),
    test_rows::TNameFrom<&TMoveRow::Name>());

} // namespace
