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
  // The folder of the last scan when portable, else the standard folder of its bitness. The
  // section's `path` records the folder for the set's file; scripts cannot write it, and
  // nothing reads it back while the installation lives.
  QString Path() const;
  // Position in the manager's list; -1 when not in it.
  qint32 Index() const;

  // --- Removal (ReaRemoval.cpp) ---
  // Each removal first checks, at that moment, that Path() is a REAPER installation it may act
  // on (removalRefusal); otherwise it removes and starts nothing, logs why and gives false.
  // REAPER with both plug-ins: a portable folder after the user confirmed a box naming it (and
  // checked again after the answer), a standard installation through its uninstaller. False
  // when nothing was removed or started.
  bool uninstall();
  bool uninstallsws();
  bool uninstallvynd();
  // Why no removal may act on Path() now; empty when one may, and then *folder (when given) is
  // Path() with its links resolved, the folder the removal acts on. Refused: a folder that does
  // not exist, a file-system root, the user's home or application-data folder or one holding
  // either, one of the program's own folders, inside one or holding one, a folder that fails
  // the rules of the development folder (a link, another user's, one holding the data,
  // settings or temporary folder), and a folder where the last scan found no REAPER or where
  // reaper.exe (a regular file, not a link) is not there now.
  QString removalRefusal(QString* folder = nullptr) const;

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
  // Records the folder in the section's `path` for the set's file (the parameter is read-only
  // to everyone else).
  void setSectionPath(const QString& value);
  // The folder a removal may act on now (removalRefusal); empty, with a log entry naming what
  // was not removed, when none may.
  QString removableFolder(QStringView what) const;
  // The bitness the guarded setters may change: only a planned portable installation's.
  bool bitnessFixed() const { return fExists || !fPortable; }
  // Writes one bitness flag (and the other as its opposite) unless fixed; a fixed one only
  // takes its own value, else raises "error_bit_depth".
  void writeBitness(bool& flag, bool& other, bool value);

  // The manager, raising "TReaDistribution: the manager is gone" once it was freed.
  TReaManager& owner() const;

  TLiveRef<TReaManager> fOwner;
  TLiveRef<TConfigSection> fSection;
  // The folder of the last scan: what Path() gives for a portable installation.
  QString fFolder;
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
