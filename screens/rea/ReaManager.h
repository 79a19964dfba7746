// TReaManager: the machine's installations of REAPER (standard ones found through the uninstall
// entries of the registry or at their default folders, and portable ones that scripts add),
// kept as the parameter set "reamanager" in <Auth>/reamanager.ini so that the portable folders
// and the enabled flags survive between runs. Main thread only.
#pragma once

#include "config/ConfigManager.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ILocalRegistry;
class THtScriptParser;
struct TClassInfo;
class TReaDistribution;

// What the manager reads and runs outside itself. The defaults are the real machine's.
struct TReaEnvironment {
  // The uninstall entries; nullptr: systemRegistry() (on Linux it finds nothing).
  const ILocalRegistry* Registry = nullptr;
  // The file-system root under which the standard folders lie, with a trailing "/".
  QString SysDisk = QStringLiteral("/");
  // The per-user application-data folder; empty: getHomePath().
  QString HomePath;
  // The folder of the set's file; empty: Dirs.Auth.
  QString AuthFolder;
  // Runs an uninstaller with its argument text and waits for it; false when it was not run.
  // Empty: TReaManager::launchNothing.
  std::function<bool(const QString& program, const QString& params)> Launch;
};

class TReaManager : public TConfigManager {
public:
  // The uninstall entries REAPER's installers write, 32-bit and native.
  static const QString kWowUninstallKey;
  static const QString kNativeUninstallKey;

  // The load: 1. the section "vynd" and the set's file; 2, 3. the standard locations (from
  // the registry's uninstall entries, else the defaults under the system root); 4. an
  // installation for each key section of the file in file order (a section with an empty
  // path stands for the first standard location not yet taken); 5. sections no installation
  // took are erased from the file; 6. the standard locations not yet listed go first, the
  // 64-bit one before the 32-bit one.
  explicit TReaManager(TReaEnvironment environment = {});
  // Saves the set and frees the installations, first to last.
  ~TReaManager() override;

  // The scripts' description (ReaScripts.cpp).
  static const TClassInfo& ScriptClassInfo();

  // --- The list ---
  qint32 Count() const noexcept { return qint32(fDistributions.size()); }
  // Raises "List index out of bounds (%d)" outside 0 .. Count - 1.
  TReaDistribution* distributions(qint32 aIndex) const;
  // The installation of the folder, added at the end when no listed one has its key.
  TReaDistribution* Add(const QString& aPath);
  // The same, inserted at aIndex (clamped to the list) when new.
  TReaDistribution* Insert(qint32 aIndex, const QString& aPath);
  // Frees the installation at aIndex and drops its section; raises as distributions.
  void Delete(qint32 aIndex);
  // Whether some listed installation has the folder's key.
  bool distributionExists(const QString& aPath) const;
  qint32 indexOf(const TReaDistribution* distribution) const;

  // --- Published values ---
  qint64 getMachineId() const;
  // <application data>/REAPER.
  QString homePath() const;

  // --- For the installations ---
  // The key of a folder: lower-case MD5 of the trimmed, lower-cased path without trailing
  // separators.
  static QString keyOf(const QString& aPath);
  // A folder without trailing "/" or "\" (trimmed).
  static QString normalPath(const QString& aPath);
  const QString& sysDisk() const noexcept { return fEnv.SysDisk; }
  // A "Program Files (x86)" folder under the system root.
  bool is64BitSystem() const;
  const QString& installLocation32() const noexcept { return f32InstallLocation; }
  const QString& installLocation64() const noexcept { return f64InstallLocation; }
  const ILocalRegistry& registry() const;
  // The registry's value of the 32-bit ("Wow6432Node") or the native uninstall entry.
  QString uninstallValue(bool wow, const QString& name) const;
  bool launch(const QString& program, const QString& params) const;
  // The launcher of this platform: REAPER's and the plug-in's uninstallers are Windows
  // programs, which it never starts; it logs the refusal and gives false.
  static bool launchNothing(const QString& program, const QString& params);
  QString authFolder() const;
  QString applicationData() const;

private:
  void load();
  void findStandardLocations();
  // Erases sections from the set's file (not from the set); failures go to the log.
  void eraseFileSections(const QStringList& names);
  TReaDistribution* place(qint32 aIndex, const QString& aPath);

  TReaEnvironment fEnv;
  std::vector<std::unique_ptr<TReaDistribution>> fDistributions;
  QString f32InstallLocation;
  QString f64InstallLocation;
};

// Registers TReaManager and TReaDistribution for scripts.
void RegisterReaScripts(THtScriptParser* global);
