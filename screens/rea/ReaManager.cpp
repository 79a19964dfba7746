// TReaManager: the load of the set with the standard locations, and the list of
// installations. The scripts' view is in ReaScripts.cpp.
#include "screens/rea/ReaManager.h"

#include "config/ConfigParam.h"
#include "config/IniText.h"
#include "config/SettingsFile.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/Hashes.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "platform/LocalRegistry.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/rea/ReaDistribution.h"
#include "scripter/ListError.h"

using namespace Qt::StringLiterals;

const QString TReaManager::kWowUninstallKey =
    u"\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\REAPER"_s;
const QString TReaManager::kNativeUninstallKey = u"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\REAPER"_s;

namespace {

// Section names of installations are MD5 keys; other sections are not the list's.
constexpr qsizetype kKeyLength = 32;

} // namespace

TReaManager::TReaManager(TReaEnvironment environment) : TConfigManager(u"reamanager"_s), fEnv(std::move(environment))
{
  // Folder names are appended to this value without a separator, so the slash must be there before
  // load runs: "C:" becomes "C:/".
  if (!fEnv.SysDisk.endsWith(u'/'))
    fEnv.SysDisk += u'/';
  load();
}

TReaManager::~TReaManager()
{
  // The save comes while the installations and their sections still exist. The catch keeps an
  // Exception from leaving the destructor, which would end the program.
  try {
    TSettingsFile::Save(*this, authFolder());
  } catch (const Exception& e) {
    Log(u"Cannot save the REAPER installations: "_s + e.message());
  }
  // First to last, as the list holds them.
  for (std::unique_ptr<TReaDistribution>& distribution : fDistributions)
    distribution.reset();
  // The loop has already freed the objects; clear() alone would not promise the first-to-last
  // order.
  fDistributions.clear();
}

QString TReaManager::normalPath(const QString& aPath)
{
  QString path = aPath.trimmed();
  // Each trailing separator goes, so "/opt/REAPER//" becomes "/opt/REAPER", and "/" becomes an
  // empty path.
  while (path.endsWith(u'/') || path.endsWith(u'\\'))
    path.chop(1);
  return path;
}

QString TReaManager::keyOf(const QString& aPath)
{
  // Paths that differ only in case or in trailing separators share one key, and so one
  // installation.
  return md5(normalPath(aPath).toLower()).toLower();
}

const ILocalRegistry& TReaManager::registry() const
{
  return fEnv.Registry ? *fEnv.Registry : systemRegistry();
}

QString TReaManager::uninstallValue(bool wow, const QString& name) const
{
  return registry().value(wow ? kWowUninstallKey : kNativeUninstallKey, name);
}

bool TReaManager::launch(const QString& program, const QString& params) const
{
  return fEnv.Launch ? fEnv.Launch(program, params) : launchNothing(program, params);
}

bool TReaManager::launchNothing(const QString& program, const QString& params)
{
  writeLog(u"REAPER's uninstaller is a Windows program, not started: %1 %2"_s.arg(program, params));
  return false;
}

QString TReaManager::authFolder() const
{
  return fEnv.AuthFolder.isEmpty() ? Dirs.Auth : fEnv.AuthFolder;
}

QString TReaManager::applicationData() const
{
  return fEnv.HomePath.isEmpty() ? getHomePath() : fEnv.HomePath;
}

QString TReaManager::homePath() const
{
  return applicationData() + u"/REAPER"_s;
}

qint64 TReaManager::getMachineId() const
{
  return qint64(machineId);
}

bool TReaManager::is64BitSystem() const
{
  return dirExists(fEnv.SysDisk + u"Program Files (x86)"_s);
}

// Step 3 of the load: the standard folders, from the uninstall entries or by default.
void TReaManager::findStandardLocations()
{
  const QString native = normalPath(uninstallValue(false, u"InstallLocation"_s));
  QString wow = normalPath(uninstallValue(true, u"InstallLocation"_s));
  if (wow.isEmpty())
    wow = native;
  if (is64BitSystem()) {
    f64InstallLocation = native.isEmpty() ? fEnv.SysDisk + u"Program Files/REAPER (x64)"_s : native;
    f32InstallLocation = wow;
    // With only a native entry "D:/R", wow was set to "D:/R" as well, and both locations would be
    // the same folder; the 32-bit one then falls back to its default.
    if (f32InstallLocation.isEmpty() || f32InstallLocation == f64InstallLocation)
      f32InstallLocation = fEnv.SysDisk + u"Program Files (x86)/REAPER"_s;
  } else {
    f32InstallLocation = wow.isEmpty() ? fEnv.SysDisk + u"Program Files/REAPER"_s : wow;
    // An empty 64-bit location tells load that this system has none.
    f64InstallLocation.clear();
  }
}

void TReaManager::eraseFileSections(const QStringList& names)
{
  const std::optional<QString> file = TSettingsFile::filePath(authFolder(), Name());
  if (names.isEmpty() || !file || !fileExists(*file))
    return;
  // Only the text of the file is edited here; the set in memory keeps its sections, which is why
  // Delete drops its own section separately.
  try {
    TIniText ini(readCappedFile(*file, TSettingsFile::kMaxFileSize));
    for (const QString& name : names)
      ini.eraseSection(name);
    writeFileAtomically(*file, ini.toUtf8(), TFileAccess::Private);
  } catch (const Exception& e) {
    Log(u"Cannot update the REAPER installations' file: "_s + e.message());
  }
}

// The load; its steps are numbered as the constructor's comment in the header gives them.
void TReaManager::load()
{
  assertScreenThread();
  // 1. The section "vynd" and the set's file.
  get(u"vynd")->addLocalParam(u"index"_s, TConfigParamType::cpInt, qint32(-1), false);
  // A set that cannot be read is logged and the load goes on, so the standard locations still get
  // listed.
  try {
    TSettingsFile::Load(*this, false, authFolder());
  } catch (const Exception& e) {
    Log(u"Cannot read the REAPER installations: "_s + e.message());
  }
  // 2, 3. The system root is injected; the standard locations.
  findStandardLocations();
  // 4. The sections of the file in file order.
  bool taken64 = false;
  bool taken32 = false;
  QStringList unused;
  const std::optional<QString> file = TSettingsFile::filePath(authFolder(), Name());
  // Stays empty when the file is absent or cannot be read; the loop below then does nothing and
  // step 6 supplies the standard locations.
  TIniText ini;
  if (file && fileExists(*file)) {
    try {
      ini = TIniText(readCappedFile(*file, TSettingsFile::kMaxFileSize));
    } catch (const Exception& e) {
      Log(u"Cannot read the REAPER installations: "_s + e.message());
    }
  }
  for (const QString& name : ini.sectionNames()) {
    if (name.size() != kKeyLength)
      continue;
    QString folder = ini.value(name, u"path").trimmed();
    // A standard installation is saved with an empty path, so its folder is worked out here: the
    // 64-bit one is recognised by its key, and the first other such section gets the 32-bit one. A
    // further one keeps an empty folder and ends up in unused.
    if (folder.isEmpty()) {
      if (!taken64 && !f64InstallLocation.isEmpty()
          && name.compare(keyOf(f64InstallLocation), Qt::CaseInsensitive) == 0) {
        folder = f64InstallLocation;
        taken64 = true;
      } else if (!taken32) {
        folder = f32InstallLocation;
        taken32 = true;
      }
    }
    bool used = false;
    if (!folder.isEmpty()) {
      if (TReaDistribution* distribution = Add(folder)) {
        bool found = false;
        const QString enabled = ini.value(name, u"enabled", &found);
        // The first scan set the flag to whether REAPER was found. The saved value replaces that,
        // and a section without one counts as enabled.
        distribution->SetEnabled(
            !found || varToBoolean(TSettingsFile::readValue(*distribution->Section()->Get(u"enabled"), enabled)));
        // Add keys the installation by its folder, not by this section's name. When the two
        // differ, as when the 32-bit location has changed since the save, the installation stays
        // listed but the old section is erased from the file.
        used = distribution->Key().compare(name, Qt::CaseInsensitive) == 0;
      }
    }
    if (!used)
      unused.append(name);
  }
  // 5. Sections no installation uses leave the file.
  eraseFileSections(unused);
  // 6. The standard locations not yet listed, the 64-bit one first.
  if (taken64 && taken32)
    return;
  if (!f64InstallLocation.isEmpty()) {
    // Both are inserted at 0, so the 32-bit one must go in first to end up second. A folder
    // already listed through an explicit path is found by its key and not added twice.
    if (!taken32)
      Insert(0, f32InstallLocation);
    if (!taken64)
      Insert(0, f64InstallLocation);
  } else if (!taken32) {
    Add(f32InstallLocation);
  }
}

qint32 TReaManager::indexOf(const TReaDistribution* distribution) const
{
  // Compared by address, so an installation still under construction, not yet in the list, gives
  // -1.
  for (size_t i = 0; i < fDistributions.size(); ++i)
    if (fDistributions[i].get() == distribution)
      return qint32(i);
  return -1;
}

TReaDistribution* TReaManager::distributions(qint32 aIndex) const
{
  assertScreenThread();
  if (aIndex < 0 || aIndex >= Count())
    EListError::IndexError(aIndex);
  return fDistributions[size_t(aIndex)].get();
}

TReaDistribution* TReaManager::Add(const QString& aPath)
{
  return Insert(Count(), aPath);
}

TReaDistribution* TReaManager::Insert(qint32 aIndex, const QString& aPath)
{
  assertScreenThread();
  const QString key = keyOf(aPath);
  // A section with this key but no listed installation leads to nullptr, so a caller must test the
  // result, as load does.
  if (sectionExists(key)) {
    for (const std::unique_ptr<TReaDistribution>& distribution : fDistributions)
      if (distribution->Key() == key)
        return distribution.get();
    return nullptr;
  }
  // The constructor creates the section and scans the folder, so the installation is complete
  // before it enters the list.
  auto distribution = std::make_unique<TReaDistribution>(this, key, aPath);
  TReaDistribution* made = distribution.get();
  // With 3 installations listed, -5 becomes 0 and 99 becomes 3, the end of the list.
  const qint32 at = std::clamp(aIndex, 0, Count());
  fDistributions.insert(fDistributions.begin() + at, std::move(distribution));
  return made;
}

void TReaManager::Delete(qint32 aIndex)
{
  assertScreenThread();
  // A bad index raises here, before the file, the list or the set is changed.
  TReaDistribution* distribution = distributions(aIndex);
  // The key is copied now because it is read through the section. The installation is freed before
  // deleteSection takes away the section it refers to.
  const QString key = distribution->Key();
  eraseFileSections({key});
  fDistributions.erase(fDistributions.begin() + aIndex);
  deleteSection(key);
}

bool TReaManager::distributionExists(const QString& aPath) const
{
  assertScreenThread();
  // Insert makes a section for each installation it lists, so the section's presence answers for
  // the list; the disk is not looked at.
  return sectionExists(keyOf(aPath));
}
