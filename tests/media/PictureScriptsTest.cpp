// Pictures as scripts see them: the declaration texts, the store's default property, blanks
// built through modify and the painter's members, a script's own pictures, and a store's
// picture held past the sweep.
#include "core/Exception.h"
#include "media/MediaScripts.h"
#include "tests/TestRowName.h"
#include "tests/appcore/ScriptRun.h"
#include "tests/media/PictureFixture.h"
#include "tests/scripter/DeclarationCheck.h"

using namespace Qt::StringLiterals;

namespace {

TEST(PictureDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  RegisterMediaScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}

// One script run with a fresh store `a`; the script sets r.
struct TScriptRow {
  const char* Name;
  QString Script;
  TVariant Expected;
  QString Routines = {}; // before the main block
};
void PrintTo(const TScriptRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TScriptRow kScriptRows[] = {
    {"TheDefaultPropertyIsItems",
     u"r := a['test/card_12x16.png'].Width * 100 + a.items['test/card_12x16.png'].Height;"_s,
     TVariant(qint32(1216))},
    {"ModifyDrawsWithThePainter",
     u"b := a.Memory(8, 6, 'x').modify(@Paint, true, a); r := a.Exists('8x6:painted') and (b.Height = 6);"_s,
     TVariant(true),
     u"procedure Paint(Sender: TObject); begin Sender.Style := psFill; Sender.Color := clrRed; "
     u"Sender.drawRectangle(0, 0, Sender.Width, Sender.Height); Sender.Owner.Memory(Sender.Width, Sender.Height, 'painted'); end;\n"_s},
    {"ModifyWithoutACallbackReturnsThePicture",
     u"b := a.Memory(8, 6); r := b.modify(nil).Width;"_s,
     TVariant(qint32(8))},
    {"ExistsByKeyForm", u"a['test/card_12x16.png']; r := a.Exists('test/card_12x16.png');"_s, TVariant(true)},
    {"AScriptsPainterMeasuresMinusOne",
     u"p := TPainter.Create; r := p.TextWidth('abc'); p.Free;"_s,
     TVariant(qint32(-1))},
    {"APaintStyleReadsBack",
     u"p := TPainter.Create; p.Style := psFillAndStroke; r := p.Style = psFillAndStroke; p.Free;"_s,
     TVariant(true)},
    {"AScriptsPictureComesFromTheEmbeddedOnes",
     u"b := TBitMapImage.Create('test/card_12x16.png'); r := b.Width; b.Free;"_s,
     TVariant(qint32(12))},
    {"AStoresPictureIsNotTheScriptsToFree",
     u"b := a.Memory(8, 6); try b.Free; r := 'freed'; except r := 'refused'; end;"_s,
     TVariant(u"refused"_s)},
    {"AMissingPictureIsAScriptError",
     u"try a['none.png']; r := 'loaded'; except r := ExceptionMessage(); end;"_s,
     TVariant(u"Resource NONE_PNG not found"_s)},
};

class PictureScripts : public PictureFixture, public ::testing::WithParamInterface<TScriptRow> {};

TEST_P(PictureScripts, SetR)
{
  RegisterMediaScripts(GetScriptGlobal());
  const TScriptRow& row = GetParam();
  std::unique_ptr<THtScriptParser> engine;
  try {
    engine = runAppCoreScript(row.Routines + u"a := TImageManager.Create;\n"_s + row.Script + u"\na.Free;\n"_s);
  } catch (const Exception& e) {
    FAIL() << e.message().toStdString();
  }
  const TVariant r = engine->GetVar(u"r"_s);
  EXPECT_EQ(varToStr(r), varToStr(row.Expected));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         PictureScripts,
                         ::testing::ValuesIn(kScriptRows),
                         test_rows::TNameFrom<&TScriptRow::Name>());

// A script's Create(FN) never reads a path, even one that exists.
TEST_F(PictureFixture, AScriptsCreateReadsNoFile)
{
  RegisterMediaScripts(GetScriptGlobal());
  writeFile(fImgDir + u"/own.png"_s, pngOf(QSize(4, 4), 0));
  EXPECT_THROW(runAppCoreScript(u"b := TBitMapImage.Create('"_s + fImgDir + u"/own.png');"_s), Exception);
}

// A store's picture kept in a variable past the sweep is gone: using it is an error, not a
// read of freed memory.
TEST_F(PictureFixture, APictureHeldPastTheSweepIsNoLongerAnObject)
{
  RegisterMediaScripts(GetScriptGlobal());
  auto engine = runAppCoreScript(u"procedure Later; begin a.Memory(4, 4, 'new'); r := b.Width; end;\n"
                                 u"a := TImageManager.Create; b := a.Memory(8, 6, 'kept');"_s);
  advance(61'000);
  try {
    runOnLargeStack([&] { engine->RunFunction(u"Later"_s, {}); });
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.message().contains(u"Object instance expected"_s)) << e.message().toStdString();
  }
}

} // namespace
