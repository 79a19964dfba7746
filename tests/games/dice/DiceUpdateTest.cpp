// Applying a change of a row of dice: the row's events for real faces and selections, run after
// the update, and the sounds through the main screen's store (the headless recorder): the roll
// sound panned across, the selection sounds, and when nothing plays.
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "tests/TestRowName.h"
#include "tests/games/dice/DiceFixture.h"

namespace dice_test {
namespace {

using namespace DiceWord;

// Each test calls dealt() first, changes the row through receive(), and then looks at Events,
// which is filled only once drain() runs, or at the audio log, which is filled by the time
// receive() returns.
class DiceUpdate : public DiceFixture {
protected:
  // Three dice showing 1 in "row" on a member's instance, done, the events recorded.
  TDiceExDataItem& dealt()
  {
    room = member(*serving());
    TDiceExData& data = diceOn(*room);
    addDice(*room, row(*room), 3);
    arm(*room, data);
    TDiceExDataItem& dice = row(*room);
    dice.onChanged.Program = [this](TObject* aSender) { note(u"changed"_s, aSender); };
    dice.onSelect.Program = [this](TObject* aSender) { note(u"select"_s, aSender); };
    // Cleared last, so whatever the setup recorded cannot count as a sound of the change under
    // test.
    audio().clearLog();
    return dice;
  }
  void note(const QString& aWhat, TObject* aSender)
  {
    const auto* die = dynamic_cast<TDice*>(aSender);
    // A sender that is not a TDice is noted as -1, so a wrong sender shows up as a mismatch in
    // Events instead of a null dereference.
    Events << aWhat + u' ' + QString::number(die ? die->globalIndex() : -1);
  }
  // The first of aNames that the main screen's store plays; empty when none (asks after the
  // recorder's log was read: asking loads the sounds not loaded yet).
  QString playing(const QStringList& aNames) const
  {
    for (const QString& name : aNames)
      if (Main->Audio().GetSounds(name)->isPlay())
        return name;
    return QString();
  }
  static QStringList rollSounds(qint32 aFolder)
  {
    // Folder 2 gives "dice/2/1.ogg" to "dice/2/6.ogg". The tests accept whichever of the six
    // plays, so they don't depend on which one is picked.
    QStringList names;
    for (qint32 k = 1; k <= 6; ++k)
      names << u"dice/%1/%2.ogg"_s.arg(aFolder).arg(k);
    return names;
  }

  // Null until dealt() sets it; the tests dereference it straight afterwards.
  TDiceScreen* room = nullptr;
  QStringList Events;
};

TEST_F(DiceUpdate, ARealFaceRunsOnChangedAndASelectionOnSelectAfterTheUpdate)
{
  TDiceExDataItem& dice = dealt();
  // Die 0 gets a new face, 4, and notes "changed 0". Die 1 keeps face 1 and gains the selection
  // bit 16, which notes "select 1". Die 2 gets 7, the rolling value, and runs neither event.
  receive(*room, dice, {4 | 8, 1 | 16, 7});
  EXPECT_TRUE(Events.isEmpty()) << "the events run after the update";
  drain();
  EXPECT_EQ(Events, (QStringList{u"changed 0"_s, u"select 1"_s}));
}

TEST_F(DiceUpdate, TheSameWordsAgainPlayNothing)
{
  TDiceExDataItem& dice = dealt();
  receive(*room, dice, {4 | 8, 1, 1});
  drain();
  // The first change has its own events and sounds; both records are emptied so that only the
  // repeated update is measured.
  Events.clear();
  audio().clearLog();
  dice.DiceOwner()->UpdateData();
  drain();
  EXPECT_TRUE(Events.isEmpty());
  EXPECT_TRUE(audio().log().isEmpty());
}

TEST_F(DiceUpdate, TwoDiceRollingPlayTheTwoDiceSoundPannedAcross)
{
  TDiceExDataItem& dice = dealt();
  receive(*room, dice, {7, 7, 1});
  const QString all = audio().log().join(u'\n');
  EXPECT_TRUE(all.contains(u"pan -0.5"_s)) << all.toStdString();
  EXPECT_TRUE(all.contains(u"slide"_s) && all.contains(u"pan 0.5 in"_s)) << all.toStdString();
  EXPECT_FALSE(playing(rollSounds(2)).isEmpty());
  // Only the two dice with 7 count: the third stays at 1, so the folder is 2 and not 3.
  EXPECT_TRUE(playing(rollSounds(1) + rollSounds(3)).isEmpty());
}

struct SelectionRow {
  const char* name;
  QList<qint64> from;
  QList<qint64> to;
  bool selectMode;
  QStringView sound; // empty: none
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type; failures then show the row's name.
void PrintTo(const SelectionRow& row, std::ostream* out)
{
  *out << row.name;
}

// The parameter is added in a subclass because DiceUpdate itself is used by TEST_F, which supplies
// none.
class DiceSelectionSound : public DiceUpdate, public testing::WithParamInterface<SelectionRow> {};

TEST_P(DiceSelectionSound, ASelectionAlonePlaysGetOrPut)
{
  const SelectionRow& row = GetParam();
  TDiceExDataItem& dice = dealt();
  // The first selections arrive silently.
  receive(*room, dice, row.from);
  dice.selectMode = row.selectMode;
  audio().clearLog();
  receive(*room, dice, row.to);
  // Read before playing() is called, since that may load sounds and add to the log.
  const QString all = audio().log().join(u'\n');
  EXPECT_EQ(all.contains(u"play"_s), !row.sound.isEmpty()) << all.toStdString();
  EXPECT_EQ(playing({u"dominoes/get.ogg"_s, u"dominoes/put.ogg"_s}), row.sound.toString());
}

// When one die gains bit 16 and another loses it in the same change, the get sound wins. In the
// last row the word goes from 17 to 177 (1 + 16 + 160), but bit 16 is set in both, so nothing
// plays.
const SelectionRow kSelectionRows[] = {
    {"ADieBecameSelected", {1, 1, 1}, {1 | 16, 1, 1}, true, u"dominoes/get.ogg"},
    {"OneSelectedOneUnselected", {1 | 16, 1, 1}, {1, 1 | 16, 1}, true, u"dominoes/get.ogg"},
    {"OnlyUnselected", {1 | 16, 1, 1}, {1, 1, 1}, true, u"dominoes/put.ogg"},
    {"SelectModeOffIsSilent", {1, 1, 1}, {1 | 16, 1, 1}, false, u""},
    {"TheDataAloneIsSilent", {1 | 16, 1, 1}, {1 | 16 | (5 << 5), 1, 1}, true, u""},
};
INSTANTIATE_TEST_SUITE_P(Changes,
                         DiceSelectionSound,
                         testing::ValuesIn(kSelectionRows),
                         test_rows::TNameFrom<&SelectionRow::name>());

struct SilenceRow {
  const char* name;
  bool storeEnabled;
  bool soundEffects;
};
void PrintTo(const SilenceRow& row, std::ostream* out)
{
  *out << row.name;
}

class DiceSilence : public DiceUpdate, public testing::WithParamInterface<SilenceRow> {};

TEST_P(DiceSilence, NothingPlaysButTheLengthIsGiven)
{
  const SilenceRow& row = GetParam();
  TDiceExDataItem& dice = dealt();
  dice.selectMode = true;
  room->Audio().SetEnabled(row.storeEnabled);
  dice.DiceOwner()->soundEffects = row.soundEffects;

  // One change holds both a rolling die and a new selection with selectMode on, so either kind of
  // sound would show in the log.
  receive(*room, dice, {7, 1 | 16, 1});
  // A direct call must still return a nonzero length while muted. The log is not cleared in
  // between, so the check below covers this call too.
  EXPECT_GT(dice.DiceOwner()->soundDiceRoll(2), 0u);

  EXPECT_FALSE(audio().log().join(u'\n').contains(u"play"_s)) << audio().log().join(u'\n').toStdString();
  // Reached even when a check above fails, because EXPECT does not end the test.
  room->Audio().SetEnabled(true);
}

const SilenceRow kSilenceRows[] = {
    {"TheScreensStoreIsDisabled", false, true},
    {"SoundEffectsAreOff", true, false},
};
INSTANTIATE_TEST_SUITE_P(Conditions,
                         DiceSilence,
                         testing::ValuesIn(kSilenceRows),
                         test_rows::TNameFrom<&SilenceRow::name>());

struct FolderRow {
  const char* name;
  quint32 num;
  qint32 folder;
};
void PrintTo(const FolderRow& row, std::ostream* out)
{
  *out << row.name;
}

class DiceRollFolder : public DiceUpdate, public testing::WithParamInterface<FolderRow> {};

TEST_P(DiceRollFolder, TheCountChoosesTheFolder)
{
  const FolderRow& row = GetParam();
  TDiceExDataItem& dice = dealt();
  // The count is passed directly and no die is rolling, so it may exceed the three dice of the
  // row.
  dice.DiceOwner()->soundDiceRoll(row.num);
  EXPECT_FALSE(playing(rollSounds(row.folder)).isEmpty());
}

// A count need not be a folder number: 0 falls to folder 1 and 7 to folder 3, while 2 has its own.
const FolderRow kFolderRows[] = {
    {"NoneIsOne", 0, 1},
    {"Two", 2, 2},
    {"SevenIsThree", 7, 3},
};
INSTANTIATE_TEST_SUITE_P(Counts,
                         DiceRollFolder,
                         testing::ValuesIn(kFolderRows),
                         test_rows::TNameFrom<&FolderRow::name>());

} // namespace
} // namespace dice_test
