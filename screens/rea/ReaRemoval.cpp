// TReaDistribution's removals: REAPER itself (portable folders deleted only when safe, standard
// installations through their uninstaller), the SWS extension and the program's plug-in.
//
// Deviations kept on purpose:
// - Every removal checks at its moment, not at the last scan, that the installation's folder
//   is a REAPER installation it may act on (removalRefusal): scripts run between the scan and
//   the removal, and a folder changed meanwhile (REAPER gone, the folder swapped for a link)
//   is left alone, the plug-ins included, and the result is false. The folder is the one the
//   scan found, never one a script wrote into the installation's section.
// - A portable folder is deleted only after the user confirmed a native yes/no box naming the
//   folder (with its links resolved), and only when the check still holds for that same
//   folder after the answer (the scripts' workers go on while the box is open).
// - The uninstallers run through the manager's launcher, which on this platform starts none
//   (they are Windows programs): the result is false instead of true.
#include "core/Dirs.h"
#include "platform/DesktopDialogs.h"
#include "platform/GuiPlatform.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/rea/ReaDistribution.h"
#include "screens/rea/ReaManager.h"
#include "scripter/PathGate.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The libraries the program's plug-in puts beside REAPER's program.
const QStringList kVyndLibraries = {u"dolapi32.dll"_s,
                                    u"nvdaControllerClient64.dll"_s,
                                    u"nvdaControllerClient32.dll"_s,
                                    u"libeay32.dll"_s,
                                    u"SAAPI64.dll"_s,
                                    u"SAAPI32.dll"_s,
                                    u"ssleay32.dll"_s,
                                    u"Tolk.dll"_s};

// The folder with every link resolved; empty when it does not exist.
QString realFolder(const QString& path)
{
  return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Whether a is b or lies inside b (both real folders).
bool within(const QString& a, const QString& b)
{
  return a == b || a.startsWith(b.endsWith(u'/') ? b : b + u'/');
}

// An uninstaller's file name from a registry value: enclosing quotes removed.
QString unquoted(const QString& value)
{
  QString text = value.trimmed();
  if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
    text = text.mid(1, text.size() - 2);
  return text;
}

} // namespace

QString TReaDistribution::removalRefusal(QString* folder) const
{
  const QString path = Path();
  const QString real = realFolder(path);
  if (real.isEmpty())
    return u"REAPER was not found there"_s;
  if (real == u"/"_s)
    return u"a file-system root"_s;
  const QStringList personal = {
      realFolder(qEnvironmentVariable("HOME")), realFolder(getHomePath()), realFolder(owner().applicationData())};
  for (const QString& home : personal)
    if (!home.isEmpty() && within(home, real))
      return u"the user's own folder or one holding it"_s;
  const QStringList own = {
      Dirs.App, Dirs.Data, Dirs.Temp, Dirs.Log, Dirs.SND, Dirs.Dev, Dirs.Cache, Dirs.Lng, Dirs.Auth};
  for (const QString& ownPath : own) {
    const QString ownReal = realFolder(ownPath);
    if (!ownReal.isEmpty() && (within(real, ownReal) || within(ownReal, real)))
      return u"one of the program's own folders"_s;
  }
  if (const QString refusal = developmentRootRefusal(path, scriptPathRootsOf(Dirs)); !refusal.isEmpty())
    return refusal;
  const QFileInfo program(real + u"/reaper.exe"_s);
  if (!fExists || !program.isFile() || program.isSymLink())
    return u"REAPER was not found there"_s;
  if (folder)
    *folder = real;
  return QString();
}

QString TReaDistribution::removableFolder(QStringView what) const
{
  QString folder;
  const QString refusal = removalRefusal(&folder);
  if (refusal.isEmpty())
    return folder;
  owner().Log(u"%1 in %2 is not removed: %3"_s.arg(what, Path(), refusal));
  return QString();
}

bool TReaDistribution::uninstall()
{
  assertScreenThread();
  const QString folder = removableFolder(u"REAPER");
  if (folder.isEmpty())
    return false;
  if (fPortable) {
    TGuiPlatform* platform = TGuiPlatform::installed();
    const QString text = u"Delete the folder %1 with everything in it?"_s.arg(folder);
    if (!platform
        || platform->desktopDialogs().messageBox(
               u"REAPER"_s, text, TMessageIcon::Question, TMessageButtons::YesNo, nullptr)
               != TMessageAnswer::Yes)
      return false;
    // The answer came later: the folder named must still be the one to delete, and deletable.
    const QString again = removableFolder(u"REAPER");
    if (again != folder) {
      if (!again.isEmpty())
        owner().Log(u"REAPER in %1 is not removed: the folder changed while the question was open"_s.arg(folder));
      return false;
    }
    uninstallsws();
    uninstallvynd();
    return deleteDirectory(folder);
  }
  uninstallsws();
  uninstallvynd();
  // A 32-bit installation uses its own entry; without one it is not uninstalled here.
  const QString wow = unquoted(owner().uninstallValue(true, u"UninstallString"_s));
  const QString native = unquoted(owner().uninstallValue(false, u"UninstallString"_s));
  QString uninstaller = fIs32Bit && !wow.isEmpty() ? wow : native;
  if (fIs32Bit && !uninstaller.isEmpty() && uninstaller == native)
    return false;
  if (uninstaller.isEmpty())
    uninstaller = folder + u"/Uninstall.exe"_s;
  if (!fileExists(uninstaller))
    return false;
  return owner().launch(uninstaller, u"/S"_s);
}

bool TReaDistribution::uninstallsws()
{
  assertScreenThread();
  return fSwsExists && !removableFolder(u"The SWS extension").isEmpty() && deleteFile(fSwsPath);
}

bool TReaDistribution::uninstallvynd()
{
  assertScreenThread();
  if (!fVyndExists)
    return false;
  const QString folder = removableFolder(u"The program's plug-in");
  if (folder.isEmpty())
    return false;
  const QString uninstaller = folder + u"/Vynd/unins000.exe"_s;
  if (fileExists(uninstaller))
    return owner().launch(uninstaller, u"/SILENT"_s);
  if (!fileExists(fVyndPath))
    return true;
  // Without its uninstaller the plug-in's folder goes, except the user's configurations.
  deleteDirectory(folder + u"/Vynd"_s, u"configurations"_s);
  for (const QString& library : kVyndLibraries)
    deleteFile(folder + u'/' + library);
  return deleteFile(fVyndPath);
}
