// Dice data on real game room screens of the rooms' headless harness (GameScreenFixture.h): the
// managing development instance serves the room, a member's instance is a client; the local
// user plays seat 0. The dice data "dice" gets a row "tst.row" (and "tst.second" when a test
// asks for it). The screens record the flag each synchDone was given and can be told to fail
// in synchDone. The audio library is the headless recorder, started for the test, with the
// dice and selection sounds as files of the sounds folder; the script random generator is
// seeded.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "games/ExDataWords.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceWord.h"
#include "media/SoundLibrary.h"
#include "platform/headless/HeadlessAudio.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/games/GameScreenFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace dice_test {

using namespace Qt::StringLiterals;
using game_screen_test::TGameScreen;

// The seed of the script random generator in every test.
inline constexpr quint32 kSeed = 79;

// A game room screen that records the flag of each synchDone and can fail it.
class TDiceScreen : public TGameScreen {
public:
  using TGameScreen::TGameScreen;
  bool synchDone(bool synchd) override
  {
    Synchd << synchd;
    if (FailDone)
      throw Exception(u"the room is gone"_s);
    return TGameScreen::synchDone(synchd);
  }
  QList<bool> Synchd;
  bool FailDone = false;
};

// Runs aWrite as the serving side runs one of its control's steps (apply mode 2, locked).
template <class F> void asServing(TGameScreen& aRoom, F&& aWrite)
{
  TCustomRoomConfig& config = *aRoom.Room();
  const quint8 mode = config.ApplyMode();
  const bool locked = config.Locked();
  config.setApplyMode(2);
  if (!locked)
    config.SetLocked(true);
  aWrite();
  if (!locked)
    config.SetLocked(false);
  config.setApplyMode(mode);
}

class DiceFixture : public game_screen_test::GameScreenFixture {
protected:
  void SetUp() override
  {
    GameScreenFixture::SetUp();
    static const bool registered = [] {
      RegisterDiceExDataScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    TRoomFactory factory = customRoomFactory();
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TDiceScreen(aStart); };
    Main->SetRoomFactory(TRoomKind::Custom, factory);
    // The sounds: any bytes load on the recorder.
    fSavedSnd = Dirs.SND;
    Dirs.SND = path(u"sounds"_s);
    for (qint32 n = 1; n <= 3; ++n)
      for (qint32 k = 1; k <= 6; ++k)
        writeSound(u"dice/%1/%2.ogg"_s.arg(n).arg(k));
    writeSound(u"dominoes/get.ogg"_s);
    writeSound(u"dominoes/put.ogg"_s);
    AudioInit(-1, -1, -1);
    TScriptRandom::Seed(kSeed);
  }
  void TearDown() override
  {
    // The library goes before the platform whose recorder it is.
    AudioDone();
    GameScreenFixture::TearDown();
    Dirs.SND = fSavedSnd;
  }

  THeadlessAudio& audio() { return fPlatform->audioRecorder(); }

  // The serving instance (the development room's manager) and a member's instance of it.
  TDiceScreen* serving()
  {
    auto* room = dynamic_cast<TDiceScreen*>(manager());
    if (!room)
      throw Exception(u"no serving room"_s);
    return room;
  }
  TDiceScreen* member(TDiceScreen& aServing)
  {
    auto* room = dynamic_cast<TDiceScreen*>(client(aServing));
    if (!room)
      throw Exception(u"no member's room"_s);
    return room;
  }

  // The dice data on aRoom with its parameters registered, the rows aRows in the section "tst"
  // and the players seated.
  TDiceExData& diceOn(TGameScreen& aRoom, const QStringList& aRows = {u"row"_s})
  {
    auto made = std::make_unique<TDiceExData>(&aRoom, u"dice"_s);
    made->SetOnPrepareParams([&aRoom](ICustomExData& prepared) { aRoom.prepareParamsExData(prepared); });
    auto& data = static_cast<TDiceExData&>(aRoom.AddExData(std::move(made)));
    data.registerParams();
    for (const QString& name : aRows)
      aRoom.Room()->get(u"tst"_s)->addGlobalParam(
          name, TConfigParamType::cpExData, static_cast<TObject*>(&data), false);
    seat(aRoom);
    return data;
  }
  static TDiceExDataItem& row(TGameScreen& aRoom, const QString& aName = u"row"_s)
  {
    auto* found = dynamic_cast<TDiceExDataItem*>(param(aRoom, u"tst."_s + aName)->Obj());
    if (!found)
      throw Exception(aName + u": no row of dice"_s);
    return *found;
  }
  // aCount dice added as the instance that creates the words adds them (trusted).
  static void addDice(TGameScreen& aRoom, TDiceExDataItem& aRow, qint32 aCount, quint8 aValue = 0)
  {
    asServing(aRoom, [&] {
      for (qint32 i = 0; i < aCount; ++i)
        aRow.add(aValue, TDiceVariety::dvPoints, TDice::kDefaultFaces);
    });
  }
  // Done, and the screen's first update.
  static void arm(TGameScreen& aRoom, TDiceExData& aData)
  {
    aData.Done();
    aRoom.updateExData(true);
  }
  // Sets the row's words as a received synchronisation sets them (trusted), then the screen's
  // update of its game data.
  static void receive(TGameScreen& aRoom, TDiceExDataItem& aRow, const QList<qint64>& aWords)
  {
    asServing(aRoom, [&] { ExDataWords::Write(*aRow.Param(), aWords, false); });
    aRow.DiceOwner()->UpdateData();
  }

private:
  void writeSound(const QString& aName)
  {
    const QString file = Dirs.SND + u'/' + aName;
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("ogg");
  }

  QString fSavedSnd;
};

} // namespace dice_test
