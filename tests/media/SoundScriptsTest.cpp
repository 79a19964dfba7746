// The sound layer as scripts see it: the declaration texts, TSound's by-name members with their
// defaults, the published properties, the constants, and a script's own sounds and stores.
#include "core/Exception.h"
#include "media/MediaScripts.h"
#include "scripter/ScriptContext.h"
#include "tests/TestRowName.h"
#include "tests/appcore/ScriptRun.h"
#include "tests/media/SoundFixture.h"
#include "tests/scripter/DeclarationCheck.h"

using namespace Qt::StringLiterals;

namespace {

// The folder lists every group of the media library, so the whole library registers.
TEST(SoundDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  RegisterMediaScripts(GetScriptGlobal());
  // VYND_TEST_DATA has to be defined as a quoted literal, because it is joined to "/declarations"
  // by literal concatenation at compile time.
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}

// One script run with a fresh store `a` (a TAudioManager of its own) and the sound s of
// click.ogg; the script sets r.
struct TScriptRow {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* Name;
  // Statements placed between the creation of a and s and the closing a.Free, so they end with
  // their own semicolon and must leave a alive.
  QString Script;
  // Compared by type as well as by text: a length has to be given as quint32, and an empty
  // TVariant stands for a call that returns nothing.
  TVariant Expected;
};
// GoogleTest finds this through the namespace of the row type and prints a failing row by its
// name.
void PrintTo(const TScriptRow& row, std::ostream* out)
{
  *out << row.Name;
}

// The sounds folder is empty here, so the rows rest on the embedded sounds: beep_long.ogg lasts
// 600 ms, which leaves position 300 inside it, and SND_WIN is found nowhere. In
// AStoresSoundIsNotTheScriptsToFree the expected "refused " keeps its trailing blank, since the
// empty error text of a loaded sound follows it.
const TScriptRow kScriptRows[] = {
    {"IsLoadByNameInAnyCase", u"r := s.ISLOAD and s.isInit;"_s, TVariant(true)},
    {"PlayWithoutArgumentsPlaysFromTheStart", u"r := s.play.isplay;"_s, TVariant(true)},
    {"PlayTakesItsArgumentsFromTheLeft", u"s.play(true, 0.25); r := s.Volume;"_s, TVariant(0.25)},
    {"PlayKeepsWhatItIsNotGiven", u"s.play(true, 0.25, -2); s.play(false); r := s.Volume;"_s, TVariant(0.25)},
    {"SlideWithoutArgumentsReturnsNothing", u"r := s.slidevolume;"_s, TVariant()},
    {"SlideReturnsTheSound", u"r := s.slidevolume(0.5, 100).Volume;"_s, TVariant(0.5)},
    {"APanOutsideTheRangeIsUnset", u"s.slidepan(5); r := s.Pan;"_s, TVariant(-2.0)},
    {"LengthIsMilliseconds", u"r := a.Sounds['beep_long.ogg'].Length;"_s, TVariant(quint32(600))},
    {"PositionIsWritten",
     u"t := a.Sounds['beep_long.ogg']; t.Position := 300; r := t.Position;"_s,
     TVariant(quint32(300))},
    {"TheDefaultPropertyIsSounds", u"r := a['click.ogg'] = s;"_s, TVariant(true)},
    {"ExistsThroughTheEmbeddedList", u"r := a.Exists('CLICK.ogg') and not a.Exists(SND_WIN);"_s, TVariant(true)},
    {"ErrorOfASoundNowhere", u"r := a.Sounds[SND_WIN].Error();"_s, TVariant(u"Resource GAMES_WIN_OGG not found"_s)},
    {"StoreVolumeOutsideTheRangeIsIgnored", u"a.Volume := 0.5; a.Volume := 2; r := a.Volume;"_s, TVariant(0.5)},
    {"FlagsAreAStoresOwn", u"a.Flags := LOOP_STEREO; r := a.Flags + PLAY_STEREO;"_s, TVariant(quint32(4))},
    {"SoundNamesKeepTheirSpelling",
     u"r := SND_voice_message + ' ' + SND_record_start + ' ' + SND_RECORD_STOP + ' ' + SND_BEEP_LONG;"_s,
     TVariant(u"voice_message.ogg record_start.ogg record_stop.ogg beep_long.ogg"_s)},
    {"AScriptsOwnSoundDoesNothing",
     u"t := TSound.Create; t.play; t.Volume := 0.5; r := (t.isplay or t.isload) = (t.Length > 0); t.Free;"_s,
     TVariant(true)},
    {"AStoresSoundIsNotTheScriptsToFree",
     u"try s.Free; r := 'freed'; except r := 'refused'; end; r := r + ' ' + a.Sounds['click.ogg'].Error();"_s,
     TVariant(u"refused "_s)},
    {"AScriptsOwnStoreIsEmptyAndEnabled",
     u"b := TAudioManager.Create; r := b.Sounds['click.ogg'].play.isplay; b.Free;"_s,
     TVariant(true)},
};

// WithParamInterface adds only GetParam; TestWithParam would bring in a second ::testing::Test
// base beside the one of SoundFixture.
class SoundScripts : public SoundFixture, public ::testing::WithParamInterface<TScriptRow> {};

TEST_P(SoundScripts, SetR)
{
  // Has to precede the run, as the scripts name TAudioManager, TSound and the sound constants.
  RegisterSoundScripts(GetScriptGlobal());
  const TScriptRow& row = GetParam();
  // Declared outside the try block so that r can still be read from the engine after the run.
  std::unique_ptr<THtScriptParser> engine;
  try {
    engine = runAppCoreScript(u"a := TAudioManager.Create;\ns := a.Sounds['click.ogg'];\n"_s + row.Script
                              + u"\na.Free;\n"_s);
  } catch (const Exception& e) {
    // FAIL also returns from the test, so the empty engine is not used below.
    FAIL() << e.message().toStdString();
  }
  const TVariant r = engine->GetVar(u"r"_s);
  // The text alone could not tell a number from a string that spells it.
  EXPECT_EQ(r.type(), row.Expected.type());
  EXPECT_EQ(varToStr(r), varToStr(row.Expected));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         SoundScripts,
                         ::testing::ValuesIn(kScriptRows),
                         test_rows::TNameFrom<&TScriptRow::Name>());

} // namespace
