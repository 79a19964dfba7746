// TReaDistribution's removals: REAPER itself (portable folders deleted only when safe, standard
// installations through their uninstaller), the SWS extension and the program's plug-in.
//
// Deviations kept on purpose:
// - A portable folder is deleted only when REAPER was found there by the last scan, the folder
//   is no file-system root, neither the user's home folder, the application-data folder nor
//   an ancestor of either, neither one of the program's own folders, inside one or an ancestor
//   of one, and the user confirmed a native yes/no box naming it. Otherwise nothing is removed
//   (the plug-ins included) and the result is false.
// - The uninstallers run through the manager's launcher; when it refuses (this platform runs
//   no Windows program) the result is false instead of true.
#include "core/Dirs.h"
#include "platform/DesktopDialogs.h"
#include "platform/GuiPlatform.h"
#include "screens/ReaDistribution.h"
#include "screens/ReaManager.h"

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

QString TReaDistribution::portableRemovalRefusal() const
{
  const QString folder = realFolder(Path());
  if (folder.isEmpty())
    return u"REAPER was not found there"_s;
  if (folder == u"/"_s)
    return u"a file-system root"_s;
  const QStringList personal = {
      realFolder(qEnvironmentVariable("HOME")), realFolder(getHomePath()), realFolder(owner().applicationData())};
  for (const QString& home : personal)
    if (!home.isEmpty() && within(home, folder))
      return u"the user's own folder or one holding it"_s;
  const QStringList own = {
      Dirs.App, Dirs.Data, Dirs.Temp, Dirs.Log, Dirs.SND, Dirs.Dev, Dirs.Cache, Dirs.Lng, Dirs.Auth};
  for (const QString& path : own) {
    const QString real = realFolder(path);
    if (!real.isEmpty() && (within(folder, real) || within(real, folder)))
      return u"one of the program's own folders"_s;
  }
  if (!fExists)
    return u"REAPER was not found there"_s;
  return QString();
}

bool TReaDistribution::uninstall()
{
  if (fPortable) {
    const QString refusal = portableRemovalRefusal();
    if (!refusal.isEmpty()) {
      owner().Log(u"REAPER in %1 is not deleted: %2"_s.arg(Path(), refusal));
      return false;
    }
    TGuiPlatform* platform = TGuiPlatform::installed();
    const QString text = u"Delete the folder %1 with everything in it?"_s.arg(Path());
    if (!platform
        || platform->desktopDialogs().messageBox(
               u"REAPER"_s, text, TMessageIcon::Question, TMessageButtons::YesNo, nullptr)
               != TMessageAnswer::Yes)
      return false;
    uninstallsws();
    uninstallvynd();
    return deleteDirectory(Path());
  }
  uninstallsws();
  uninstallvynd();
  if (!fExists)
    return false;
  // A 32-bit installation uses its own entry; without one it is not uninstalled here.
  const QString wow = unquoted(owner().uninstallValue(true, u"UninstallString"_s));
  const QString native = unquoted(owner().uninstallValue(false, u"UninstallString"_s));
  QString uninstaller = fIs32Bit && !wow.isEmpty() ? wow : native;
  if (fIs32Bit && !uninstaller.isEmpty() && uninstaller == native)
    return false;
  if (uninstaller.isEmpty())
    uninstaller = Path() + u"/Uninstall.exe"_s;
  if (!fileExists(uninstaller))
    return false;
  return owner().launch(uninstaller, u"/S"_s);
}

bool TReaDistribution::uninstallsws()
{
  return fSwsExists && deleteFile(fSwsPath);
}

bool TReaDistribution::uninstallvynd()
{
  if (!fVyndExists)
    return false;
  const QString folder = Path();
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
