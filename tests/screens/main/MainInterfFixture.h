// The main screen's test harness: the script-built screen's fixture with a fake main window
// and a fake network thread, temporary XDG folders, the last sign-in login set, and the
// start-up scripts (each printing its name) in the main screen's text store.
#pragma once

#include "appcore/ShellHelpers.h"
#include "net/User.h"
#include "screens/package_text/PackageText.h"
#include "tests/screens/gui/GuiInterfFixture.h"
#include "tests/screens/main/MainScreenFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace screen_test {

inline constexpr QStringView kLastAuth = u"79001234567";
// The scripts the start-up choice may start, each printing its name.
inline constexpr QStringView kScripts[] = {u"offline", u"login", u"wait"};

class MainInterfTest : public TGuiInterfFixture {
protected:
  void SetUp() override
  {
    TGuiInterfFixture::SetUp();
    ASSERT_TRUE(fXdg.isValid());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      fSavedXdg.append({name, qgetenv(name)});
    qputenv("XDG_DATA_HOME", fXdg.filePath(u"data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", fXdg.filePath(u"config"_s).toUtf8());
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(screen_fakes::TTestMainScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    fSavedLastAuth = LastAuth;
    LastAuth = kLastAuth.toString();
    Network.Clock = [this] { return loop().now(); };
    trace().clear();
  }
  void TearDown() override
  {
    closeAll();
    Me = nullptr;
    fUser.reset();
    CoreStarted = false;
    SignedIn = false;
    LastAuth = fSavedLastAuth;
    for (const auto& [name, value] : fSavedXdg)
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
    TGuiInterfFixture::TearDown();
  }

  // The main screen with the start-up scripts in its text store, after the queue ran.
  screen_fakes::TTestMainScreen* mainScreen()
  {
    auto* form = new TMirvoForm();
    auto* s = new screen_fakes::TTestMainScreen(form, form->NativeWindow(), Window, Network);
    for (QStringView name : kScripts)
      putText(*s, name + u".pas"_s, u"print('"_s + name + u"');"_s);
    drain();
    return s;
  }
  TUser& me()
  {
    fUser = std::make_unique<TUser>(true);
    Me = fUser.get();
    return *fUser;
  }
  // The main screen's cache files in the current login's folder: the package (running
  // "main"), and the data text when not null.
  static void writeCache(const QString& data)
  {
    const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile package(folder + u"/mwnd_vynd.cin"_s);
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.write(cacheFileBytes(u"main.pas=1\r\nprint('main');"_s));
    package.close();
    if (data.isNull())
      return;
    QFile file(folder + u"/mwnd_vynd.cda"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cacheFileBytes(data));
  }
  // The trace's lines that start with one of the prefixes.
  static QStringList traced(const QStringList& prefixes)
  {
    QStringList lines;
    for (const QString& line : trace())
      for (const QString& prefix : prefixes)
        if (line.startsWith(prefix)) {
          lines << line;
          break;
        }
    return lines;
  }
  // The printed script names and the network calls.
  static QStringList startLines()
  {
    QStringList lines;
    for (const QString& line : trace())
      if (line.startsWith(u"net "_s) || line == u"main"_s
          || std::find(std::begin(kScripts), std::end(kScripts), line) != std::end(kScripts))
        lines << line;
    return lines;
  }

  screen_fakes::TFakeMainWindow Window;
  screen_fakes::TFakeMainNetwork Network;
  QTemporaryDir fXdg;

private:
  QList<std::pair<const char*, QByteArray>> fSavedXdg;
  QString fSavedLastAuth;
  std::unique_ptr<TUser> fUser;
};

} // namespace screen_test
