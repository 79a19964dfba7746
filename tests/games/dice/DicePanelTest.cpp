// The dice panels on a real game room screen of the rooms' headless harness: one control per
// die, their captions, position texts and pictures cut from the generated dice sheet, the copies
// made per change, selection by Space, the announcements after a click, the click relays, the
// link between dice and controls, and the panel's focusability.
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "games/dice/DiceExItem.h"
#include "games/dice/DiceExPanel.h"
#include "games/dice/DiceFaces.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/NativePicture.h"
#include "platform/VirtualKeys.h"
#include "scripter/ScriptEngine.h"
#include "tests/games/GamePanelProbe.h"
#include "tests/games/dice/DiceFixture.h"

namespace dice_test {
namespace {

class DicePanel : public DiceFixture {
protected:
  void SetUp() override
  {
    DiceFixture::SetUp();
    static const bool registered = [] {
      RegisterDiceExPanelScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
  }
  // A member's room with aCount dice of aVariety showing aFace in its row.
  TDiceExDataItem& dealt(qint32 aCount, quint8 aFace = 1, TDiceVariety aVariety = TDiceVariety::dvPoints)
  {
    room = member(*serving());
    data = &diceOn(*room);
    // A received face shows at once (the animation has its own test).
    data->SetanimationMode(TAnimationMode::amDisable);
    TDiceExDataItem& r = row(*room);
    addDice(*room, r, aCount, aFace);
    for (qint32 i = 0; i < aCount; ++i)
      r.dieAt(i)->Setup(aVariety, TDice::kDefaultFaces);
    arm(*room, *data);
    return r;
  }
  TDiceExPanel& panelFor(TDiceExDataItem& aRow, const QString& aName = u"player"_s)
  {
    panel = static_cast<TDiceExPanel*>(room->AddControl(std::make_unique<TDiceExPanel>(room, aName, &aRow)));
    panel->Update(false);
    return *panel;
  }
  TDiceExItem& control(TDiceExDataItem& aRow, qint32 aPosition) const
  {
    auto* made = dynamic_cast<TDiceExItem*>(aRow.dieAt(aPosition)->item());
    if (!made)
      throw Exception(u"no control"_s);
    return *made;
  }
  // The words of the row with aPosition's face or selection changed, as a synchronisation
  // brings them.
  void setFace(TDiceExDataItem& aRow, qint32 aPosition, quint8 aFace)
  {
    QList<qint64> words = ExDataWords::Read(aRow.Param());
    words[aPosition] = DiceWord::withFace(words[aPosition], aFace);
    receive(*room, aRow, words);
  }
  void setSelected(TDiceExDataItem& aRow, qint32 aPosition, bool aSelected)
  {
    QList<qint64> words = ExDataWords::Read(aRow.Param());
    words[aPosition] = DiceWord::withSelected(words[aPosition], aSelected);
    receive(*room, aRow, words);
  }
  TBitMapImage& sheet() const
  {
    TBitMapImage* found = room->Image().Find(QString::fromUtf16(TDice::kSheetName));
    if (!found)
      throw Exception(u"no dice sheet"_s);
    return *found;
  }
  // Whether aPicture holds the sheet's cell (column, row) pixel for pixel, on a grid of samples
  // (the data's Size is the cell's, so the cell is copied unscaled).
  bool showsCell(const TBitMapImage* aPicture, QPoint aCell) const
  {
    if (!aPicture || aPicture->Width() != TDice::kSheetCell)
      return false;
    const TNativePicture& all = *sheet().Obj();
    for (int y = 3; y < TDice::kSheetCell; y += 9)
      for (int x = 3; x < TDice::kSheetCell; x += 9)
        if (aPicture->Obj()->pixel(QPoint(x, y))
            != all.pixel(QPoint(aCell.x() * TDice::kSheetCell + x, aCell.y() * TDice::kSheetCell + y)))
          return false;
    return true;
  }
  THeadlessGuiPlatform& platform() { return *fPlatform; }

  TDiceScreen* room = nullptr;
  TDiceExData* data = nullptr;
  TDiceExPanel* panel = nullptr;
};

// --- Captions ---

// The panel named "player" reads the key's singular form over one die, the plural over five;
// a panel without a name has no caption.
TEST_F(DicePanel, OneDieKeepsTheSingularCaptionAndFiveTakeThePlural)
{
  TDiceExDataItem& five = dealt(5);
  EXPECT_EQ(panelFor(five).Caption(), u"Players"_s);
  EXPECT_EQ(panelFor(five, QString()).Caption(), QString());
}

TEST_F(DicePanel, OneDieKeepsTheSingularCaption)
{
  EXPECT_EQ(panelFor(dealt(1)).Caption(), u"Player"_s);
}

TEST_F(DicePanel, TheThirdOfFiveDiceIsThreeOfFive)
{
  TDiceExDataItem& r = dealt(5);
  panelFor(r);
  EXPECT_EQ(control(r, 2).positionText(), u"3 of 5"_s);
  EXPECT_EQ(control(r, 0).positionText(), u"1 of 5"_s);
}

struct TCaptionRow {
  const char* Name;
  TDiceVariety Variety;
  quint8 Face;
  bool SelectMode;
  bool Selected;
  const char16_t* Caption;
};

class DicePanelCaptions : public DicePanel, public testing::WithParamInterface<TCaptionRow> {};

TEST_P(DicePanelCaptions, TheControlSpeaksTheFaceWithSelectedFirst)
{
  const TCaptionRow& p = GetParam();
  TDiceExDataItem& r = dealt(2, p.Face, p.Variety);
  r.selectMode = p.SelectMode;
  panelFor(r);
  if (p.Selected)
    setSelected(r, 1, true);
  control(r, 1).Update();
  EXPECT_EQ(control(r, 1).Caption(), QString::fromUtf16(p.Caption));
  EXPECT_EQ(control(r, 1).itemCaption(), QString::fromUtf16(p.Caption));
}

const TCaptionRow kCaptionRows[] = {
    {"PointsFour", TDiceVariety::dvPoints, 4, true, false, u"four"},
    {"SelectedFirst", TDiceVariety::dvPoints, 4, true, true, u"selected four"},
    {"SelectionUnspokenWithoutSelectMode", TDiceVariety::dvPoints, 4, false, true, u"four"},
    {"CardSuitBat", TDiceVariety::dvCardSuits, 5, true, false, u"bat"},
    {"CustomNumber", TDiceVariety::dvCustom, 3, true, false, u"3"},
};

INSTANTIATE_TEST_SUITE_P(Rows, DicePanelCaptions, testing::ValuesIn(kCaptionRows), [](const auto& aInfo) {
  return std::string(aInfo.param.Name);
});

// --- Pictures from the generated sheet ---

struct TCellRow {
  const char* Name;
  TDiceVariety Variety;
  quint8 Face;
  bool Selected;
  bool Animating;
  qint32 Frame;
  QPoint Cell;
};

class DiceSheetCells : public testing::TestWithParam<TCellRow> {};

TEST_P(DiceSheetCells, VarietyAndFaceGiveRowAndColumn)
{
  const TCellRow& p = GetParam();
  EXPECT_EQ(DiceFaces::sheetCell(p.Variety, p.Face, p.Selected, p.Animating, p.Frame), p.Cell);
}

const TCellRow kCellRows[] = {
    {"PointsOne", TDiceVariety::dvPoints, 1, false, false, 0, {0, 0}},
    {"ArabicSix", TDiceVariety::dvArabic, 6, false, false, 0, {5, 1}},
    {"ArithmeticThree", TDiceVariety::dvArithmetic, 3, false, false, 0, {2, 2}},
    {"PropertiesTwo", TDiceVariety::dvProperties, 2, false, false, 0, {1, 3}},
    {"CardSuitsFour", TDiceVariety::dvCardSuits, 4, false, false, 0, {3, 4}},
    {"RollingFace", TDiceVariety::dvArabic, 7, false, false, 0, {2, 5}},
    {"Selected", TDiceVariety::dvPoints, 3, true, false, 0, {2, 5}},
    {"SelectedWhileRolling", TDiceVariety::dvPoints, 3, true, true, 4, {2, 5}},
    {"RollingFrame", TDiceVariety::dvPoints, 3, false, true, 4, {4, 5}},
    {"FaceZeroHasNoCell", TDiceVariety::dvPoints, 0, false, false, 0, {-1, -1}},
    {"CustomHasNoCell", TDiceVariety::dvCustom, 2, false, false, 0, {-1, -1}},
};

INSTANTIATE_TEST_SUITE_P(Rows, DiceSheetCells, testing::ValuesIn(kCellRows), [](const auto& aInfo) {
  return std::string(aInfo.param.Name);
});

// The controls show the sheet's cells of the generated dice/white.png, one copy per change of
// face, selection or frame; a refresh without a change makes none.
TEST_F(DicePanel, EachControlShowsItsSheetCellCopiedOncePerChange)
{
  TDiceExDataItem& r = dealt(2, 4, TDiceVariety::dvCardSuits);
  data->Size = TDice::kSheetCell;
  panelFor(r);
  TDice& die = *r.dieAt(0);
  EXPECT_TRUE(showsCell(control(r, 0).Picture(), {3, 4}));
  EXPECT_FALSE(showsCell(control(r, 0).Picture(), {4, 4})) << "the samples tell cells apart";
  EXPECT_EQ(die.pictureCopies(), 1);
  die.update();
  die.refreshImage(false);
  EXPECT_EQ(die.pictureCopies(), 1);
  setFace(r, 0, 2);
  EXPECT_TRUE(showsCell(control(r, 0).Picture(), {1, 4}));
  EXPECT_EQ(die.pictureCopies(), 2);
  r.selectMode = true;
  setSelected(r, 0, true);
  EXPECT_TRUE(showsCell(control(r, 0).Picture(), {2, 5}));
  EXPECT_EQ(die.pictureCopies(), 3);
  // Another die's change copies nothing for this one.
  setFace(r, 1, 6);
  EXPECT_EQ(die.pictureCopies(), 3);
  // A roll request shows the rolling cell; clearImage makes the next draw copy anew.
  setSelected(r, 0, false);
  setFace(r, 0, 7);
  EXPECT_TRUE(showsCell(control(r, 0).Picture(), {2, 5}));
  const qint32 before = die.pictureCopies();
  die.clearImage();
  EXPECT_FALSE(control(r, 0).HasPictureCopy());
  die.refreshImage(false);
  EXPECT_EQ(die.pictureCopies(), before + 1);
}

TEST_F(DicePanel, TheDefaultSizeScalesTheCellIntoASquare)
{
  TDiceExDataItem& r = dealt(1, 3);
  panelFor(r);
  const TBitMapImage* picture = control(r, 0).Picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(TDiceExData::kDefaultSize, TDiceExData::kDefaultSize));
}

TEST_F(DicePanel, ARunningAnimationShowsTheRollingFramesThenTheFace)
{
  TDiceExDataItem& r = dealt(1, 5);
  data->Size = TDice::kSheetCell;
  panelFor(r);
  TDice& die = *r.dieAt(0);
  ASSERT_TRUE(die.startAnimation(500));
  const qint32 start = die.pictureCopies();
  EXPECT_TRUE(showsCell(control(r, 0).Picture(), {die.animationFrame(), 5}));
  for (int tick = 0; tick < 4; ++tick) {
    loop().advance(TDice::kAnimationIntervalMs);
    EXPECT_TRUE(showsCell(control(r, 0).Picture(), {die.animationFrame(), 5})) << tick;
  }
  loop().advance(TDice::kAnimationIntervalMs);
  EXPECT_FALSE(die.animating());
  EXPECT_TRUE(showsCell(control(r, 0).Picture(), {4, 0}));
  // One copy per frame shown after the start (four frames and the face).
  EXPECT_EQ(die.pictureCopies(), start + 5);
}

TEST_F(DicePanel, FaceZeroAndACustomDieWithoutAPictureShowNone)
{
  TDiceExDataItem& r = dealt(2, 2);
  r.dieAt(1)->Setup(TDiceVariety::dvCustom, TDice::kDefaultFaces);
  panelFor(r);
  EXPECT_TRUE(control(r, 0).HasPictureCopy());
  EXPECT_FALSE(control(r, 1).HasPictureCopy());
  setFace(r, 0, 0);
  EXPECT_FALSE(control(r, 0).HasPictureCopy());
}

// The data's onGetImage and a dvCustom die's pictures are copied as given, once per picture.
TEST_F(DicePanel, TheGamesPictureIsCopiedAsGiven)
{
  TDiceExDataItem& r = dealt(2, 2);
  r.dieAt(1)->Setup(TDiceVariety::dvCustom, TDice::kDefaultFaces);
  TScriptEngine pictures(u"function Face(d: TObject): TBitMapImage; begin result := pics.items['dice/white.png']; "
                         u"end;\nbegin end"_s);
  pictures.Publish(u"pics"_s, &room->Image());
  pictures.Run();
  data->onGetImage.Bind(pictures.Engine().FindFunction(u"Face"_s));
  panelFor(r);
  for (qint32 p = 0; p < 2; ++p) {
    EXPECT_EQ(control(r, p).PictureSource(), &sheet()) << p;
    ASSERT_NE(control(r, p).Picture(), nullptr);
    EXPECT_EQ(control(r, p).Picture()->Width(), sheet().Width()) << "as given, not cut";
    EXPECT_EQ(r.dieAt(p)->pictureCopies(), 1);
  }
  r.dieAt(1)->update();
  setFace(r, 1, 5);
  EXPECT_EQ(r.dieAt(1)->pictureCopies(), 1);
  data->onGetImage.Bind(nullptr);
  r.dieAt(0)->update();
  r.dieAt(1)->update();
  EXPECT_EQ(control(r, 0).PictureSource(), nullptr);
  EXPECT_TRUE(control(r, 0).HasPictureCopy()) << "the sheet's cell";
  EXPECT_FALSE(control(r, 1).HasPictureCopy());
}

// --- Panel ---

TEST_F(DicePanel, ASelectedDieIsDrawnInverted)
{
  TDiceExDataItem& r = dealt(1, 1);
  r.selectMode = true;
  panelFor(r);
  TDiceExItem& item = control(r, 0);
  item.SetAbsoluteBounds(0, 0, TDiceExData::kDefaultSize, TDiceExData::kDefaultSize);
  std::unique_ptr<TNativePicture> plain = platform().pictures().blank(QSize(36, 36), false);
  item.paintImage(&plain->canvas());
  setSelected(r, 0, true);
  std::unique_ptr<TNativePicture> inverted = platform().pictures().blank(QSize(36, 36), false);
  item.paintImage(&inverted->canvas());
  // The selected die shows the marked cell, inverted: its own copy's pixels turned over.
  const TBitMapImage* marked = item.Picture();
  ASSERT_NE(marked, nullptr);
  const QPoint at(18, 18);
  EXPECT_EQ(inverted->pixel(at), 0xFFFFFFu ^ marked->Obj()->pixel(at));
  EXPECT_NE(plain->pixel(at), inverted->pixel(at));
}

struct TSpaceRow {
  const char* Name;
  bool SelectMode;
  bool SelectByClick;
  bool Toggles;
};

class DicePanelSpace : public DicePanel, public testing::WithParamInterface<TSpaceRow> {};

TEST_P(DicePanelSpace, SpaceTogglesOnlyWithSelectModeAndSelectByClickElseClicks)
{
  const TSpaceRow& p = GetParam();
  TDiceExDataItem& r = dealt(2, 3);
  r.selectMode = p.SelectMode;
  r.SelectByClick = p.SelectByClick;
  QList<TObject*> clicked;
  r.onClick.Program = [&clicked](TObject* aSender) { clicked << aSender; };
  panelFor(r);
  panel->setFocusedItem(&control(r, 1));
  quint16 key = kVkSpace;
  panel->KeyDown(key, 0);
  drain();
  EXPECT_EQ(r.dieAt(1)->selected(), p.Toggles);
  EXPECT_EQ(clicked, p.Toggles ? QList<TObject*>() : QList<TObject*>{r.dieAt(1)});
}

const TSpaceRow kSpaceRows[] = {
    {"SelectModeAndSelectByClick", true, true, true},
    {"SelectModeOnly", true, false, false},
    {"SelectByClickOnly", false, true, false},
    {"Neither", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, DicePanelSpace, testing::ValuesIn(kSpaceRows), [](const auto& aInfo) {
  return std::string(aInfo.param.Name);
});

// After a click the caption changes silently; writing the die's selection makes the next
// change announced again.
TEST_F(DicePanel, AfterAClickACaptionChangeIsSilentUntilAToggle)
{
  TDiceExDataItem& r = dealt(2, 3);
  r.selectMode = true;
  r.onClick.Program = [](TObject*) {};
  panelFor(r);
  TDiceExItem& item = control(r, 0);
  item.dieClicked();
  EXPECT_FALSE(panel->AnnounceChanges());
  platform().clearAccEvents();
  setFace(r, 0, 5);
  item.Update();
  EXPECT_EQ(game_panel_probe::nameOf(item), u"five"_s);
  EXPECT_EQ(game_panel_probe::nameEvents(platform(), item), 0);
  item.toggleSelected();
  EXPECT_TRUE(panel->AnnounceChanges());
  platform().clearAccEvents();
  setFace(r, 0, 6);
  item.Update();
  EXPECT_EQ(game_panel_probe::nameOf(item), u"selected six"_s);
  EXPECT_EQ(game_panel_probe::nameEvents(platform(), item), 1);
}

// The relays run the row's events after the click, with the die as sender; a die gone by then
// runs nothing.
TEST_F(DicePanel, ClicksReachTheRowAfterTheClickWithTheDie)
{
  TDiceExDataItem& r = dealt(2, 3);
  QStringList heard;
  const auto note = [&heard, &r](const QString& aWhat) {
    return [&heard, &r, aWhat](TObject* aSender) {
      heard << aWhat + u' ' + (aSender == r.dieAt(0) ? u"0"_s : aSender == r.dieAt(1) ? u"1"_s : u"?"_s);
    };
  };
  r.onClick.Program = note(u"click"_s);
  r.onStartLongClick.Program = note(u"start"_s);
  r.onStopLongClick.Program = note(u"stop"_s);
  panelFor(r);
  control(r, 1).dieClicked();
  control(r, 0).dieLongClickStarted();
  control(r, 0).dieLongClickStopped();
  EXPECT_TRUE(heard.isEmpty()) << "not before the click is handled";
  EXPECT_EQ(panel->focusedItem(), &control(r, 0));
  drain();
  EXPECT_EQ(heard, (QStringList{u"click 1"_s, u"start 0"_s, u"stop 0"_s}));
  heard.clear();
  control(r, 1).dieClicked();
  data->Clear();
  drain();
  EXPECT_TRUE(heard.isEmpty());
}

// A die's own colour goes to its control at creation and whenever it changes; a die control is
// a square of the data's size; the die's update refreshes the control's caption.
TEST_F(DicePanel, TheDiesColourSizeAndUpdateReachItsControl)
{
  TDiceExDataItem& r = dealt(2, 3);
  r.dieAt(0)->SetbackgroundColor(5);
  panelFor(r);
  EXPECT_EQ(control(r, 0).GetbackgroundColor(), TColor(5));
  r.dieAt(1)->SetbackgroundColor(7);
  EXPECT_EQ(control(r, 1).GetbackgroundColor(), TColor(7));
  for (const TSizeLimit limit :
       {TSizeLimit::MinWidth, TSizeLimit::MaxWidth, TSizeLimit::MinHeight, TSizeLimit::MaxHeight})
    EXPECT_EQ(control(r, 0).SizeLimit(limit), float(TDiceExData::kDefaultSize));
  control(r, 1).SetCaption(QString());
  r.dieAt(1)->update();
  EXPECT_EQ(control(r, 1).Caption(), u"three"_s);
}

TEST_F(DicePanel, DiceAddedAfterThePanelGetNoControl)
{
  TDiceExDataItem& r = dealt(2, 3);
  panelFor(r);
  data->Clear();
  addDice(*room, r, 3);
  arm(*room, *data);
  ASSERT_EQ(r.DiceCount(), 3);
  EXPECT_EQ(r.dieAt(2)->item(), nullptr);
  EXPECT_EQ(panel->Count(), 2);
}

// Both ends of the link: a control freed clears its die's link, a die freed leaves its control
// without a die.
TEST_F(DicePanel, TheLinkIsClearedFromBothEnds)
{
  TDiceExDataItem& r = dealt(2, 3);
  panelFor(r);
  TDiceExItem& item = control(r, 0);
  EXPECT_EQ(item.Dice(), r.dieAt(0));
  data->Clear();
  EXPECT_EQ(item.Dice(), nullptr);
  item.Update();
  EXPECT_EQ(item.Caption(), QString());
  addDice(*room, r, 2);
  arm(*room, *data);
  TDiceExPanel& second = panelFor(r);
  TDice* die = r.dieAt(1);
  ASSERT_NE(die->item(), nullptr);
  room->Delete(&second).reset();
  EXPECT_EQ(die->item(), nullptr);
}

// The room screen here is no game room: no game is started, so fmDisableForPlayer lets the
// panel take the focus (the started game's row is the card panels' rule, shared).
struct TFocusRow {
  const char* Name;
  TFocusableMode Mode;
  bool Focusable;
};

class DicePanelFocus : public DicePanel, public testing::WithParamInterface<TFocusRow> {};

TEST_P(DicePanelFocus, FocusabilityFollowsTheCardPanels)
{
  const TFocusRow& p = GetParam();
  TDiceExDataItem& r = dealt(1, 3);
  panelFor(r).SetFocusableMode(quint8(p.Mode));
  EXPECT_EQ(panel->GetFocusable(), p.Focusable);
}

const TFocusRow kFocusRows[] = {
    {"DisableForAll", TFocusableMode::fmDisableForAll, false},
    {"DisableForPlayerWithoutAStartedGame", TFocusableMode::fmDisableForPlayer, true},
    {"EnableForOwner", TFocusableMode::fmEnableForOwner, true},
    {"EnableForAll", TFocusableMode::fmEnableForAll, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, DicePanelFocus, testing::ValuesIn(kFocusRows), [](const auto& aInfo) {
  return std::string(aInfo.param.Name);
});

} // namespace
} // namespace dice_test
