// A sample game played by a blind user under Orca: the program is vynd_seeded, whose scripts'
// random generator starts from a fixed seed, so that a bot's drawn names and moves, and with
// them the whole transcript, are the same in every run; and the texts of the game's own
// language file in the row's language.
#pragma once

#include "OrcaProgram.h"

#include <QRegularExpression>

namespace orca_e2e {

// The texts of the sample game in content/games/rgam/<folder> in one language (its language
// file).
class TGameTexts {
public:
  TGameTexts(const QString& folder, const QString& code)
  {
    QFile file(QStringLiteral(VYND_SOURCE_DIR "/content/games/rgam/") + folder + u"/language/"_s + code + u".lng"_s);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    fTexts = TNameValueList::fromText(decodeTextFile(file.readAll()));
  }
  QString operator[](const QString& key) const
  {
    const QString text = fTexts.value(key);
    EXPECT_FALSE(text.isEmpty()) << "no text " << key.toStdString();
    return text;
  }
  // The text with its "%d" and "%s" filled in order.
  QString format(const QString& key, const QStringList& args) const
  {
    QString text = (*this)[key];
    for (const QString& arg : args) {
      const qsizetype at = text.indexOf(QRegularExpression(u"%[ds]"_s));
      if (at >= 0)
        text.replace(at, 2, arg);
    }
    return text;
  }
  // The last words of a text after its last "%d" or "%s": what every line of that text says.
  QString lastWords(const QString& key) const
  {
    const QStringList pieces = (*this)[key].split(QRegularExpression(u"%[ds]"_s), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.last();
  }

private:
  TNameValueList fTexts;
};

// A scenario in each shipped language with the seeded program.
class OrcaSeededGame : public OrcaProgram {
protected:
  // From the row's SetUp: Orca's desktop in the language of that code, and the settings of
  // ./run.sh's first start in it.
  void setUpRow(const char* code)
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(startSession(QString::fromLatin1(code)));
    ASSERT_TRUE(writeSettings());
  }
  // Starts vynd_seeded with that seed on the session's desktop.
  void startSeeded(quint32 seed)
  {
    fProgram = std::make_unique<TChildProcess>(QStringLiteral(VYND_BINARY_DIR "/tests/app/vynd_seeded"),
                                               QStringList{u"--seed"_s, QString::number(seed)},
                                               fEnvironment.toStringList());
    ASSERT_TRUE(fProgram->started());
  }
  // Starts vynd_seeded with that seed and, once the offline screen is read, walks Down to the
  // game in `folder`: Enter opens its room on the settings panel (its title, set in `title`,
  // read), Enter confirms them, and the lobby comes with its start button focused.
  void toTheLobby(quint32 seed, const QString& folder, QString& title)
  {
    ASSERT_NO_FATAL_FAILURE(startSeeded(seed));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("offline_title")));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("game_row")));
    title = downToGame(folder);
    ASSERT_FALSE(title.isEmpty());
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, title));
    ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("start") + u" [2]"_s));
  }
};

} // namespace orca_e2e
