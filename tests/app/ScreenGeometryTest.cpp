// Every shipped screen and dialog as a partially sighted user sees it, measured over AT-SPI in
// English and Russian: Vynd's first start (the settings ./run.sh seeds) on an X server, a D-Bus
// session and an AT-SPI bus the test starts itself, with no window manager (each window keeps
// the size the program gives it). The test goes through the offline screen, the help dialog,
// the sign-in screen and the four pages of the service's web site, and in each no shown control
// has no size, lies under its window's menu bar or outside its window, and no button is much
// wider than its caption (ScreenGeometry.h). Each screen's table is written to the build folder
// as vynd-geometry-<language>.txt. With the desktop's text scale doubled (Xft.dpi 192), the
// offline screen's window and text are twice as large, and pass as well.
#include "ScreenGeometry.h"
#include "DesktopProgramFixture.h"
#include "FirstStartSettings.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ShippedLanguage.h"

#include "core/Codecs.h"
#include "lang/NameValueList.h"
#include "platform/qt/QtStyle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;
using namespace geometry_test;

namespace {

// The desktop's text scale of the test that doubles it (Xft.dpi), and the usual one.
constexpr int kUsualDpi = 96;
constexpr int kDoubledDpi = 192;
// How far a size at the doubled scale may be from twice the usual one, in pixels: text
// rendered at another size rounds on its own.
constexpr int kScaleTolerance = 2;

// The program's windows as the reader gives them; empty before the program is on the bus.
std::vector<std::vector<TPlaced>> geometry(TReader& reader)
{
  reader.send("geometry");
  const auto answer = reader.waitForOneOf({u"end"_s, u"missing"_s});
  if (!answer || answer->first != u"end"_s)
    return {};
  return windowsOf(answer->second);
}

// The sample dialog's texts in a shipped language, from its language file.
TNameValueList helpTexts(const QString& code)
{
  QFile file(QStringLiteral(VYND_SOURCE_DIR "/content/games/dlgs/help/language/") + code + u".lng"_s);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  return TNameValueList::fromText(decodeTextFile(file.readAll()));
}

} // namespace

class ScreenGeometryTest : public DesktopProgramFixture {
protected:
  void SetUp() override
  {
    DesktopProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    fEnvironment.remove(u"LANGUAGE"_s);
    // This process holds a connection to the X server from here on, so that the server keeps
    // the text scale it is given (a server with no client left starts afresh).
    fApp = std::make_unique<QGuiApplication>(fArgc, fArgv);
  }
  void TearDown() override
  {
    fProgram.reset();
    fReader.reset();
  }

  // Starts the program in a shipped language, at a text scale, on its offline screen.
  void start(const QString& code, int dpi)
  {
    ASSERT_TRUE(fLanguage.Use(code));
    const QByteArray language = "language=" + QByteArray::number(fLanguage.IndexOf(code)) + "\r\n";
    ASSERT_TRUE(writeUserSettings(fTemp.path() + u"/data"_s, firstStartSettings(language)));
    ASSERT_TRUE(runTool({"xprop",
                         "-root",
                         "-f",
                         "RESOURCE_MANAGER",
                         "8s",
                         "-set",
                         "RESOURCE_MANAGER",
                         "Xft.dpi:\t" + QByteArray::number(dpi)},
                        {"DISPLAY=" + fX.display().toLocal8Bit()}));
    fProgram = ProgramFixture::start();
    ASSERT_TRUE(fProgram->started());
    fReader = std::make_unique<TReader>(u"vynd"_s, fEnvironment);
    ASSERT_TRUE(fReader->waitFor(u"listening"_s));
    ASSERT_NO_FATAL_FAILURE(awaitButton(text(u"quit"_s)));
  }
  // Asks the program to end, and waits until it has.
  void stop()
  {
    fReader.reset();
    fProgram.reset();
  }

  QString text(const QString& key) { return fLanguage.Text(key); }
  // The size on the screen of the program's window of that title, in the screen's pixels.
  QSize windowSize(const QString& title) const
  {
    const QByteArray window = windowOf(title);
    const auto said = window.isEmpty() ? std::nullopt : xdotool({"getwindowgeometry", window});
    static const QRegularExpression size(u"Geometry: (\\d+)x(\\d+)"_s);
    const QRegularExpressionMatch m = size.match(QString::fromUtf8(said.value_or(QByteArray())));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
  }
  // Types a key on the control of that accessible name, in the window of that title, which is
  // given the X input focus first, as a window manager gives it to the window the user works
  // in: with none running, a change of screens can leave the X input focus on no window of
  // the program, and a key typed then is lost.
  void press(const QString& title, const QString& control, const char* name)
  {
    ASSERT_TRUE(focusWindow(title)) << title.toStdString();
    ASSERT_TRUE(focusControl(*fReader, control)) << "no control " << control.toStdString();
    ASSERT_TRUE(key(name));
  }
  // Waits until a button of that name shows, and the windows have settled (two readings alike).
  // A page of the service's web site can take long to show on a busy machine (each reading is
  // a walk of the whole tree by the reader), so this wait is longer than the reader's usual one.
  void awaitButton(const QString& name)
  {
    std::vector<std::vector<TPlaced>> last;
    const bool settled = runUntil(
        [&] {
          auto now = geometry(*fReader);
          const bool same = find(now, u"push-button"_s, name) && tablesOf(now) == tablesOf(last);
          last = std::move(now);
          return same;
        },
        3 * kAnswerTimeoutMs);
    ASSERT_TRUE(settled) << "no button " << name.toStdString() << " in\n" << tablesOf(last).join(u'\n').toStdString();
    fWindows = std::move(last);
  }
  // The title of the window that shows a status bar: the main window.
  QString mainWindowTitle() const
  {
    for (const auto& window : fWindows)
      for (const TPlaced& p : window)
        if (p.Role == u"status-bar"_s && p.Showing)
          return window.front().Name;
    return {};
  }
  static QStringList tablesOf(const std::vector<std::vector<TPlaced>>& windows)
  {
    QStringList tables;
    for (const auto& window : windows)
      tables << tableOf(window);
    return tables;
  }
  // Checks the window of that title as it stands, and adds its table to the language's file.
  void check(const QString& screen, const QString& title)
  {
    const std::vector<TPlaced>* window = nullptr;
    for (const auto& w : fWindows)
      if (!w.empty() && w.front().Role == u"frame"_s && w.front().Name == title)
        window = &w;
    ASSERT_TRUE(window) << "no window '" << title.toStdString() << "' in\n"
                        << tablesOf(fWindows).join(u'\n').toStdString();
    const QFontMetrics metrics(TQtStyle::formFont());
    const QStringList faults =
        faultsOf(*window, [&](const QString& caption) { return metrics.size(0, caption).width(); });
    EXPECT_TRUE(faults.isEmpty()) << screen.toStdString() << ":\n"
                                  << faults.join(u'\n').toStdString() << "\nin\n"
                                  << tableOf(*window).join(u'\n').toStdString();
    fTable << u"== "_s + screen << tableOf(*window);
  }
  void saveTable(const QString& code)
  {
    QFile saved(QStringLiteral(VYND_BINARY_DIR "/vynd-geometry-") + code + u".txt"_s);
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write((fTable.join(u'\n') + u'\n').toUtf8());
  }

  int fArgc = 1;
  char fName[5] = "test";
  char* fArgv[2] = {fName, nullptr};
  std::unique_ptr<QGuiApplication> fApp;
  screen_test::TShippedLanguage fLanguage;
  std::unique_ptr<TChildProcess> fProgram;
  std::unique_ptr<TReader> fReader;
  std::vector<std::vector<TPlaced>> fWindows;
  QStringList fTable;
};

class ScreenGeometryInLanguage : public ScreenGeometryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenGeometryInLanguage, EveryShippedScreenAndDialog)
{
  const QString code = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(start(code, kUsualDpi));
  const QString offline = text(u"offline_title"_s);
  check(u"offline"_s, offline);

  // The help dialog, from its row in the dialogs list; Escape closes it.
  const TNameValueList helpText = helpTexts(code);
  const QString help = helpText.value(u"help_title"_s);
  ASSERT_NO_FATAL_FAILURE(press(offline, text(u"dialogs"_s), "Return"));
  ASSERT_TRUE(runUntil([&] {
    fWindows = geometry(*fReader);
    return find(fWindows, u"frame"_s, help) && find(fWindows, u"label"_s, helpText.value(u"help_online"_s));
  })) << tablesOf(fWindows).join(u'\n').toStdString();
  check(u"help"_s, help);
  ASSERT_NO_FATAL_FAILURE(press(help, helpText.value(u"help_moving"_s), "Escape"));

  // The sign-in screen, and from it each page of the service's web site, and back, each in the
  // main window under the title of its screen.
  ASSERT_NO_FATAL_FAILURE(press(offline, text(u"go_online"_s), "space"));
  ASSERT_NO_FATAL_FAILURE(awaitButton(text(u"sign_in"_s)));
  check(u"sign in"_s, mainWindowTitle());
  for (const char* page : {"register", "forgot_password", "contact_us", "news"}) {
    ASSERT_NO_FATAL_FAILURE(press(mainWindowTitle(), text(QString::fromLatin1(page)), "space"));
    ASSERT_NO_FATAL_FAILURE(awaitButton(text(u"back"_s)));
    check(QString::fromLatin1(page), mainWindowTitle());
    ASSERT_NO_FATAL_FAILURE(press(mainWindowTitle(), text(u"back"_s), "space"));
    ASSERT_NO_FATAL_FAILURE(awaitButton(text(u"sign_in"_s)));
  }
  saveTable(code);
}

std::string languageRowName(const ::testing::TestParamInfo<const char*>& row)
{
  return test_rows::rowName(std::string_view(row.param));
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenGeometryInLanguage, ::testing::Values("en", "ru"), languageRowName);

TEST_F(ScreenGeometryTest, TheOfflineScreenFollowsTheDesktopsTextScale)
{
  // The window's size on the screen, and the height of a line of text there (AT-SPI gives the
  // program's own units, which the desktop's scale maps onto the screen's pixels).
  struct TMeasure {
    QSize Window;
    int Line = 0;
  };
  const auto measure = [&](int dpi) {
    TMeasure measured;
    start(u"en"_s, dpi);
    if (HasFatalFailure())
      return measured;
    const QString offline = text(u"offline_title"_s);
    check(u"offline at %1 dpi"_s.arg(dpi), offline);
    measured.Window = windowSize(offline);
    const TPlaced* frame = find(fWindows, u"frame"_s, offline);
    const TPlaced* line = find(fWindows, u"label"_s, text(u"dialogs"_s));
    if (frame && line && frame->Box->width() > 0)
      measured.Line = line->Box->height() * measured.Window.width() / frame->Box->width();
    stop();
    return measured;
  };
  const TMeasure usual = measure(kUsualDpi);
  ASSERT_FALSE(HasFatalFailure());
  const TMeasure doubled = measure(kDoubledDpi);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(doubled.Window, usual.Window * 2);
  EXPECT_GT(usual.Line, 0);
  EXPECT_NEAR(doubled.Line, usual.Line * 2, kScaleTolerance);
  saveTable(u"scale"_s);
}
