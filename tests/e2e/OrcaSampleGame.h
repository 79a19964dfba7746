// A sample game played by a blind user while Orca reads it, for the Orca tests of the sample
// games: the test-only build vynd_seeded, whose scripts' random generator starts from a fixed
// seed (so that the bots' draws, the deal and with them the whole transcript are the same in
// every run), the first start's settings in the row's language, and the game's own texts from
// its language file.
#pragma once

#include "OrcaProgram.h"

namespace orca_e2e {

// A sample game's texts in one language (its development folder's language file).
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

private:
  TNameValueList fTexts;
};

// A suite of one sample game's scenarios in each shipped language; the row's parameter is the
// language's code.
class OrcaSampleGame : public OrcaProgram, public ::testing::WithParamInterface<const char*> {
protected:
  // Orca's session, the first start's settings and the texts of the game in `folder`, in the
  // row's language.
  void setUpGame(const QString& folder)
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(startSession(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(writeSettings());
    fGame = std::make_unique<TGameTexts>(folder, fCode);
  }
  // Starts vynd_seeded with `seed`.
  void startSeeded(quint32 seed)
  {
    fProgram = std::make_unique<TChildProcess>(QStringLiteral(VYND_BINARY_DIR "/tests/app/vynd_seeded"),
                                               QStringList{u"--seed"_s, QString::number(seed)},
                                               fEnvironment.toStringList());
    ASSERT_TRUE(fProgram->started());
  }

  // The lines Orca says in some runs only as the room's window opens: its settings panel's
  // focused check box, by its name or, before the name is there, without it; each with the
  // form the golden file holds (none: left out), for checkTranscript.
  QMap<QString, QString> roomOpeningLines() const
  {
    return {{u"orca: "_s + text("chat") + u" check box checked."_s, QString()},
            {u"orca: check box checked."_s, QString()}};
  }

  std::unique_ptr<TGameTexts> fGame;
};

} // namespace orca_e2e
