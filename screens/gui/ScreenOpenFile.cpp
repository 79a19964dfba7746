// screenOpenFile: see ScreenOpenFile.h.
#include "screens/gui/ScreenOpenFile.h"

#include "core/Dirs.h"
#include "core/Log.h"
#include "core/ShellOpen.h"

#include <QFileInfo>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The screens' content packages unpack below this folder of Dirs.Data.
constexpr QStringView kContentFolder = u"/content";

// Whether path (resolved) lies inside folder (resolved); false when the folder does not exist.
bool isInside(const QString& path, const QString& folder)
{
  const QString root = QFileInfo(folder).canonicalFilePath();
  return !root.isEmpty() && (path == root || path.startsWith(root + u'/'));
}

} // namespace

bool screenOpenFile(const QString& name, const QString& /*params: a document takes none*/)
{
  const QFileInfo info(name);
  if (!info.isFile())
    return false;
  // The resolved path is what opens, so a link cannot lead the checks elsewhere.
  const QString path = info.canonicalFilePath();
  const std::array<QString, 3> refused = {Dirs.Temp, Dirs.Cache, Dirs.Data + kContentFolder};
  for (const QString& folder : refused) {
    if (isInside(path, folder)) {
      writeLog(u"openFile refused a file the program downloaded or unpacked: "_s + path);
      return false;
    }
  }
  if (isProgramFile(path)) {
    writeLog(u"openFile starts no program: "_s + path);
    return false;
  }
  return openFile(path);
}
