// TReaDistribution: the scan of an installation's folder, its path and its guarded flags.
// The removals are in ReaRemoval.cpp, the scripts' view in ReaScripts.cpp.
#include "screens/rea/ReaDistribution.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "core/FileWrite.h"
#include "core/PeFile.h"
#include "core/VariantConvert.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/rea/ReaManager.h"

using namespace Qt::StringLiterals;

namespace {

// What a scan reports before it found a version.
const QString kNoVersion = u"0.0.0.0.0"_s;

} // namespace

TReaDistribution::TReaDistribution(TReaManager* aOwner, const QString& aName, const QString& aPath)
    : fOwner(aOwner), fSection(aOwner->get(aName))
{
  TConfigSection* section = Section();
  if (!section->paramExists(u"path"))
    section->addLocalParam(u"path"_s, TConfigParamType::cpStr, QString(), false);
  // The scan alone writes the folder: a script that moved it would turn the removals on
  // another folder.
  section->Get(u"path")->SetReadonly();
  if (!section->paramExists(u"enabled"))
    section->addLocalParam(u"enabled"_s, TConfigParamType::cpBool, true, false);
  scan(TReaManager::normalPath(aPath), true);
}

TReaDistribution::~TReaDistribution() = default;

TReaManager& TReaDistribution::owner() const
{
  TReaManager* manager = fOwner.get();
  if (!manager)
    throw Exception(u"TReaDistribution: the manager is gone"_s);
  return *manager;
}

TConfigSection* TReaDistribution::Section() const
{
  owner();
  TConfigSection* section = fSection.get();
  if (!section)
    throw Exception(u"TReaDistribution: the section is gone"_s);
  return section;
}

QString TReaDistribution::Key() const
{
  return Section()->Name();
}

void TReaDistribution::setSectionPath(const QString& value)
{
  // As the set's file is read: past the parameter's read-only flag.
  Section()->Get(u"path")->loadValue(TVariant(value));
}

bool TReaDistribution::Enabled() const
{
  return varToBoolean(Section()->Get(u"enabled")->GetValue());
}

void TReaDistribution::SetEnabled(bool value)
{
  assertScreenThread();
  Section()->Get(u"enabled")->SetValue(TVariant(value));
}

QString TReaDistribution::Path() const
{
  if (fPortable)
    return fFolder;
  return fIs64Bit ? owner().installLocation64() : owner().installLocation32();
}

qint32 TReaDistribution::Index() const
{
  const TReaManager* manager = fOwner.get();
  return manager ? manager->indexOf(this) : -1;
}

TReaDistribution* TReaDistribution::Reinit()
{
  assertScreenThread();
  scan(Path(), false);
  return this;
}

// The scan of a folder; `first` at creation.
void TReaDistribution::scan(const QString& folder, bool first)
{
  fFolder = folder;
  const QString program = folder + u"/reaper.exe"_s;
  // 1. REAPER is there, and the plug-ins not until found.
  fExists = dirExists(folder) && fileExists(program);
  fSwsExists = false;
  fVyndExists = false;
  if (first) {
    SetEnabled(fExists);
    fSwsEnabled = true;
    fVyndEnabled = true;
  }
  // 2. Bitness unknown; portable unless a standard folder or an installer's folder.
  fIs32Bit = false;
  fIs64Bit = false;
  fPortable = !dirExists(folder + u"/InstallData"_s) && folder != owner().installLocation32()
              && folder != owner().installLocation64();
  // 3. Nothing found yet.
  fVersion = kNoVersion;
  fSwsVersion = kNoVersion;
  fVyndVersion = kNoVersion;
  fSwsPath.clear();
  fVyndPath.clear();
  if (!fExists) {
    // 8. A planned installation: standard at its standard folder, else a portable 64-bit one.
    setSectionPath(folder);
    if (!folder.isEmpty() && folder == owner().installLocation64()) {
      setSectionPath(QString());
      fIs64Bit = true;
    } else if (!folder.isEmpty() && folder == owner().installLocation32()) {
      setSectionPath(QString());
      fIs32Bit = true;
    } else {
      fIs64Bit = true;
    }
    return;
  }
  // 4. The program image's bitness and version.
  switch (getBitDepth(program)) {
  case 32: fIs32Bit = true; break;
  case 64: fIs64Bit = true; break;
  default: break;
  }
  fVersion = getVersion(program);
  if (first)
    fMajor = quint16(fVersion.section(u'.', 0, 0).toUInt());
  scanPlugins(folder, first);
}

// Steps 5 to 7 of a scan, for a folder where REAPER exists.
void TReaDistribution::scanPlugins(const QString& folder, bool first)
{
  const QString arch = fIs64Bit ? u"x64"_s : u"x86"_s;
  QString plugins;
  if (fPortable) {
    setSectionPath(folder);
    plugins = folder + u"/UserPlugins"_s;
  } else {
    // A standard installation keeps its settings in the per-user folder, which REAPER
    // expects to find with a reaper.ini on a 64-bit system.
    const QString home = owner().homePath();
    if (owner().is64BitSystem() && !fileExists(home + u"/reaper.ini"_s) && makePrivateDirs(home)) {
      try {
        writeFileAtomically(home + u"/reaper.ini"_s, QByteArrayView(), TFileAccess::Shared);
      } catch (const Exception& e) {
        owner().Log(u"Cannot write reaper.ini: "_s + e.message());
      }
    }
    setSectionPath(QString());
    plugins = owner().homePath() + u"/UserPlugins"_s;
  }
  fSwsPath = plugins + u"/reaper_sws-"_s + arch + u".dll"_s;
  fVyndPath = plugins + u"/reaper_vynd-"_s + arch + u".dll"_s;
  // 6, 7. The plug-in files.
  fSwsExists = fileExists(fSwsPath);
  if (first)
    fSwsEnabled = fSwsExists;
  if (fSwsExists)
    fSwsVersion = getVersion(fSwsPath);
  fVyndExists = fileExists(fVyndPath);
  if (first)
    fVyndEnabled = fVyndExists;
  if (fVyndExists)
    fVyndVersion = getVersion(fVyndPath);
}

void TReaDistribution::writeBitness(bool& flag, bool& other, bool value)
{
  if (bitnessFixed()) {
    if (value != flag)
      throw Exception(u"error_bit_depth"_s);
    return;
  }
  flag = value;
  other = !value;
}

void TReaDistribution::Setis32bit(bool value)
{
  assertScreenThread();
  writeBitness(fIs32Bit, fIs64Bit, value);
}

void TReaDistribution::Setis64bit(bool value)
{
  assertScreenThread();
  writeBitness(fIs64Bit, fIs32Bit, value);
}

void TReaDistribution::SetMajor(quint32 value)
{
  assertScreenThread();
  if (fExists && value < fMajor && !fVersion.startsWith(QString::number(value) + u'.'))
    throw Exception(u"error_major_version"_s);
  fMajor = quint16(value);
}
