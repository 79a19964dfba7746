// TReaDistribution: one installation of REAPER with its SWS extension and the program's own
// REAPER plug-in: what a scan of its folder found there, and the removal of each. An
// installation is scanned at creation and again only by Reinit. Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/Object.h"

#include <QString>

class TConfigSection;
struct TClassInfo;
class TReaManager;

class TReaDistribution : public TObject {
public:
  // The section aName of the manager's set (created when absent) with its parameters, then a
  // first scan of aPath.
  TReaDistribution(TReaManager* aOwner, const QString& aName, const QString& aPath);
  TReaDistribution(const TReaDistribution&) = delete;
  TReaDistribution& operator=(const TReaDistribution&) = delete;
  ~TReaDistribution() override;

  // The scripts' description (ReaScripts.cpp).
  static const TClassInfo& ScriptClassInfo();

  // The manager; nullptr once it was freed (an installation a script made may outlive it).
  TReaManager* Owner() const { return fOwner.get(); }
  // The section; raises once the manager or the section is gone.
  TConfigSection* Section() const;
  // The section's name: the key of the installation's folder.
  QString Key() const;

  // Scans the folder again (not a first scan); returns this installation.
  TReaDistribution* Reinit();
  // The section's `path` when portable, else the standard folder of its bitness.
  QString Path() const;
  // Position in the manager's list; -1 when not in it.
  qint32 Index() const;

  // --- Removal (ReaRemoval.cpp) ---
  // REAPER with both plug-ins. A portable installation only under the safe conditions of
  // portableRemovalRefusal and after the user confirmed; a standard one through its
  // uninstaller. False when nothing was removed or started.
  bool uninstall();
  bool uninstallsws();
  bool uninstallvynd();
  // Why the portable folder may not be deleted; empty when it may (before the user's answer).
  QString portableRemovalRefusal() const;

  // --- Flags (guarded writes raise "error_bit_depth" / "error_major_version") ---
  bool Enabled() const;
  void SetEnabled(bool value);
  bool is32bit() const noexcept { return fIs32Bit; }
  bool is64bit() const noexcept { return fIs64Bit; }
  void Setis32bit(bool value);
  void Setis64bit(bool value);
  quint32 Major() const noexcept { return fMajor; }
  void SetMajor(quint32 value);

  bool Exists() const noexcept { return fExists; }
  bool Portable() const noexcept { return fPortable; }
  bool SwsExists() const noexcept { return fSwsExists; }
  bool VyndExists() const noexcept { return fVyndExists; }
  const QString& Version() const noexcept { return fVersion; }
  const QString& swsVersion() const noexcept { return fSwsVersion; }
  const QString& vyndVersion() const noexcept { return fVyndVersion; }
  const QString& swsPath() const noexcept { return fSwsPath; }
  const QString& vyndPath() const noexcept { return fVyndPath; }

  // Script flags, kept for the scripts' dialogues.
  bool fSwsEnabled = true;
  bool fVyndEnabled = true;
  bool fUninstallRequest = false;

private:
  void scan(const QString& folder, bool first);
  void scanPlugins(const QString& folder, bool first);
  void setSectionPath(const QString& value);
  QString sectionPath() const;
  // The bitness the guarded setters may change: only a planned portable installation's.
  bool bitnessFixed() const { return fExists || !fPortable; }
  // Writes one bitness flag (and the other as its opposite) unless fixed; a fixed one only
  // takes its own value, else raises "error_bit_depth".
  void writeBitness(bool& flag, bool& other, bool value);

  // The manager, raising "TReaDistribution: the manager is gone" once it was freed.
  TReaManager& owner() const;

  TLiveRef<TReaManager> fOwner;
  TLiveRef<TConfigSection> fSection;
  bool fIs32Bit = false;
  bool fIs64Bit = false;
  bool fExists = false;
  bool fPortable = false;
  bool fSwsExists = false;
  bool fVyndExists = false;
  QString fVersion;
  QString fSwsVersion;
  QString fVyndVersion;
  QString fSwsPath;
  QString fVyndPath;
  quint16 fMajor = 7;
};
