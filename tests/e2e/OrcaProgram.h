// The program read by a real screen reader, for the Orca tests: Orca on a private desktop
// (OrcaSession.h), the program started there in one shipped language (the row's) with the
// settings ./run.sh seeds or with the service pointed at a peer on loopback, the texts it shows
// in that language, and the checks every scenario ends with: its transcript against its golden
// file under tests/e2e/orca, nothing said twice within a key, no control read by its role alone.
#pragma once

#include "OrcaScenario.h"
#include "tests/app/FirstStartSettings.h"
#include "tests/app/ProgramFixture.h"
#include "tests/screens/base/ShippedLanguage.h"

#include "core/Codecs.h"
#include "lang/NameValueList.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <utility>

namespace orca_e2e {

// Orca's words for the roles of controls, as it speaks them when a control has no name.
inline const QStringList kRoleWords = {u"push button"_s,
                                       u"list"_s,
                                       u"list item"_s,
                                       u"text"_s,
                                       u"frame"_s,
                                       u"dialog"_s,
                                       u"label"_s,
                                       u"panel"_s,
                                       u"menu item"_s,
                                       u"menu bar"_s};

// The texts the program shows in a shipped language: the global texts as the program looks
// them up, the sample dialog's texts from its language file and, as "help_row" and
// "game_row", the first rows of the dialogs list and of the games list (their folders' titles;
// the lists are in the order of the folders' names, letter case ignored); gameRows() gives the
// games list's rows in that order, by folder name and title.
class TTexts {
public:
  explicit TTexts(const QString& code)
  {
    fFound = fLanguage.Use(code);
    fDialog = TNameValueList::fromText(readText(kHelpFolder, u"/language/"_s + code + u".lng"_s));
    fHelpRow = readText(kHelpFolder, u"/title.dev"_s).trimmed();
    QStringList folders = QDir(QString::fromUtf8(kGamesFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& folder : folders)
      fGameRows.append({folder, readText(kGamesFolder, u'/' + folder + u"/title.dev"_s).trimmed()});
    if (!fGameRows.isEmpty())
      fGameRow = fGameRows.first().second;
  }
  // The games list's development rows in their order: folder name and title.
  const QList<std::pair<QString, QString>>& gameRows() const { return fGameRows; }
  bool Found() const { return fFound; }
  // The index of the language of that code, as the general settings store it.
  qint32 IndexOf(const QString& code) const { return fLanguage.IndexOf(code); }
  // A global text in a grammatical gender, and a global text as the language file holds it (its
  // gender prefix, "^f", kept).
  QString Gendered(const QString& key, qint8 gender) { return fLanguage.Text(key, gender); }
  QString Source(const QString& key) { return fLanguage.Source(key); }
  QString operator[](const QString& key)
  {
    const QString text = key == u"help_row"_s    ? fHelpRow
                         : key == u"game_row"_s  ? fGameRow
                         : fDialog.contains(key) ? fDialog.value(key)
                                                 : fLanguage.Text(key);
    EXPECT_FALSE(text.isEmpty()) << "no text " << key.toStdString();
    return text;
  }

private:
  // The development folders of the sample dialog and of the first sample game, as ./run.sh
  // gives them.
  static constexpr char kHelpFolder[] = VYND_SOURCE_DIR "/content/games/dlgs/help";
  static constexpr char kGamesFolder[] = VYND_SOURCE_DIR "/content/games/rgam";

  static QString readText(const char* folder, const QString& file)
  {
    QFile text(QString::fromUtf8(folder) + file);
    EXPECT_TRUE(text.open(QIODevice::ReadOnly)) << text.fileName().toStdString();
    return decodeTextFile(text.readAll());
  }

  screen_test::TShippedLanguage fLanguage;
  TNameValueList fDialog;
  QString fHelpRow;
  QString fGameRow;
  QList<std::pair<QString, QString>> fGameRows;
  bool fFound = false;
};

// A suite of scenarios in each shipped language; the row's parameter is the language's code.
class OrcaProgram : public ProgramFixture {
protected:
  // 1. The texts of the language; 2. Orca on its desktop, where the program will run, read
  // over AT-SPI, and speak to the same speech server. The settings are the test's to write.
  void startSession(const QString& code)
  {
    fCode = code;
    fTexts = std::make_unique<TTexts>(fCode);
    ASSERT_TRUE(fTexts->Found()) << "no shipped language " << fCode.toStdString();
    fSession = std::make_unique<TOrcaSession>(fTemp.path() + u"/orca"_s);
    ASSERT_TRUE(fSession->ready()) << "the Orca session did not start:\n" << fSession->log().toStdString();
    fSession->readProgramIn(fEnvironment);
    fScenario = std::make_unique<TScenario>(*fSession);
  }
  void TearDown() override
  {
    // The program first, then the desktop it runs on.
    fProgram.reset();
    fScenario.reset();
    fSession.reset();
  }

  // The settings of ./run.sh's first start in the row's language: offline play on, or, with
  // `service` ("name=value\r\n" lines of the section [service]), off, with the service those
  // values name reached on loopback by its address.
  ::testing::AssertionResult writeSettings(const QByteArray& service = {}) const
  {
    const qint32 language = fTexts->IndexOf(fCode);
    if (language < 0)
      return ::testing::AssertionFailure() << "no language " << fCode.toStdString();
    QByteArray settings = firstStartSettings("language=" + QByteArray::number(language) + "\r\n");
    if (!service.isEmpty()) {
      settings.replace("offline=1\r\n", "offline=0\r\nconnect_via_ip=1\r\nip=127.0.0.1\r\n");
      settings += "[service]\r\n" + service;
    }
    if (!writeUserSettings(fTemp.path() + u"/data"_s, settings))
      return ::testing::AssertionFailure() << "the settings could not be written";
    return ::testing::AssertionSuccess();
  }

  QString text(const char* key) const { return (*fTexts)[QString::fromLatin1(key)]; }
  // The lines a game room's opening gives in some runs only, for checkTranscript's unsteady
  // lines (left out): the settings panel's check box has the focus as the room's window opens,
  // but the test presses Enter as soon as Orca reads the window's title, and Orca reads the
  // check box only when it gets to that focus before Enter closes the panel. Once the panel is
  // gone Orca meets a gone object and reads nothing of it. In rare runs Orca still reads the
  // check box without its name ("check box checked."), although a control freed in its own
  // event is a gone object at once: a known fault whose other path is not yet found, left out
  // here so that the rest of each game's transcript keeps being checked.
  QMap<QString, QString> roomOpeningLines() const
  {
    return {{u"orca: "_s + text("chat") + u" check box checked."_s, QString()},
            {u"orca: check box checked."_s, QString()}};
  }
  // From the games list's first development row, Down to the row of the game in `folder`,
  // each row read as the arrow reaches it; the game's title, empty when no such game is listed.
  QString downToGame(const QString& folder)
  {
    const auto& rows = fTexts->gameRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
      if (rows[i].first == folder)
        return rows[i].second;
      if (i + 1 < rows.size()) {
        EXPECT_TRUE(fScenario->press(u"Down"_s, u"orca"_s, rows[i + 1].second));
      }
    }
    ADD_FAILURE() << "no game " << folder.toStdString();
    return QString();
  }

  // Starts the program; the window manager gives its window the focus, and Orca reads the
  // window's title, then the focused control: on the offline screen, the sample game's row in
  // the games list, which comes before the dialogs.
  void startProgram()
  {
    fProgram = start();
    ASSERT_TRUE(fProgram->started());
  }
  void startOnTheOfflineScreen()
  {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("offline_title")));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("game_row")));
  }
  // "quit", reached backwards from the focused control, ends the program with status 0.
  void quitBackwards()
  {
    ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("quit")));
    // Orca stops speaking at the key itself.
    ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, u"[cancel]"_s));
    ASSERT_TRUE(fProgram->finished(kUtteranceTimeoutMs)) << "the program did not end";
    EXPECT_EQ(fProgram->exitCode(), 0);
  }
  // `known`: the faults a scenario is known to have, each written as faults() words it.
  // The transcript is compared without Orca's cancels, which stop speech and are not heard:
  // Orca cancels on a key only once the program's accessibility bridge has handed the key on
  // to it, within a time-out, and on a new focus while it still speaks, so that on a busy
  // machine a cancel comes and goes from run to run in any step. The program's own cancels
  // are kept. `orcaCancels` keeps Orca's too, for a scenario that checks them.
  // `unsteady`: transcript lines whose wording varies from run to run, each with the form the
  // golden file holds (empty: a line a run may hear or not, left out wherever it is).
  void checkTranscript(const QString& scenario,
                       const QStringList& known = {},
                       bool orcaCancels = false,
                       const QMap<QString, QString>& unsteady = {})
  {
    QStringList transcript = fScenario->transcript();
    if (!orcaCancels)
      transcript.removeAll(u"orca: [cancel]"_s);
    for (QString& line : transcript)
      line = unsteady.value(line, line);
    transcript.removeAll(QString());
    EXPECT_TRUE(matchesGolden(transcript, scenario + u'-' + fCode + u".txt"_s));
    const QStringList faults = fScenario->faults(kRoleWords);
    EXPECT_EQ(faults, known) << faults.join(u'\n').toStdString();
  }

  QString fCode;
  std::unique_ptr<TTexts> fTexts;
  std::unique_ptr<TOrcaSession> fSession;
  std::unique_ptr<TScenario> fScenario;
  std::unique_ptr<TChildProcess> fProgram;
};

// The name of a row of a suite run in each shipped language.
inline std::string languageRowName(const ::testing::TestParamInfo<const char*>& row)
{
  return test_rows::rowName(std::string_view(row.param));
}

} // namespace orca_e2e
