// Folder names from the login, computer and language, and the desktop dialogs reached on the
// main thread of the installed platform.
#include "appcore/ShellHelpers.h"

#include "appcore/CoreGlobals.h"
#include "appcore/SharedObjects.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/Hashes.h"
#include "core/Log.h"
#include "lang/CustomLang.h"
#include "platform/GuiPlatform.h"

using namespace Qt::StringLiterals;

namespace {

// The login of nobody, for the offline folder before the first sign-in.
constexpr char16_t kUnknownLogin[] = u"^unknown";

// Runs fn with the installed platform's dialogs on its main thread; false without a platform.
bool withDialogs(const std::function<void(TDesktopDialogs&)>& fn)
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    return false;
  platform->mainLoop().callSync([&] { fn(platform->desktopDialogs()); });
  return true;
}

void showMessage(const QString& text, TMessageIcon icon)
{
  if (!withDialogs([&](TDesktopDialogs& dialogs) { dialogs.showMessage(text, icon); }))
    writeLog(text);
}

} // namespace

QString getCacheFolderName(const QString& name)
{
  const QString login = name.isEmpty() ? LastAuth : name;
  const QString language = GlobalLang ? GlobalLang->ID() : CurrentLangID;
  return md5(login + u'/' + QString::number(machineId)) + u'/' + language;
}

QString getOfflineDir()
{
  return Dirs.Data + u"/offline/"_s + md5(LastAuth.isEmpty() ? QString::fromUtf16(kUnknownLogin) : LastAuth);
}

QString copyToClipboard(const QString& text)
{
  withDialogs([&](TDesktopDialogs& dialogs) { dialogs.setClipboardText(text); });
  return text;
}

void ShowMessage(const QString& text)
{
  showMessage(text, TMessageIcon::Information);
}

void ShowMessageErr(const QString& text)
{
  showMessage(text, TMessageIcon::Error);
}

void systemBeep()
{
  withDialogs([](TDesktopDialogs& dialogs) { dialogs.beep(); });
}
