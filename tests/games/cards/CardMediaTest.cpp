// What a card shows and sounds like on the serving development instance with the card engine:
// its picture (back, face by set, the face sources in their order, the control's copy), its
// name on the card controls (the caption script), the item's focused and selected cards, the
// deck picture drawn on a recording canvas, the four card sounds on the recording audio
// library, and the status a new item sets.
#include "appcore/OpenScreenList.h"
#include "games/cards/CardDeck.h"
#include "games/cards/CardSounds.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "media/AudioManager.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "media/Painter.h"
#include "media/Sound.h"
#include "media/SoundLibrary.h"
#include "platform/NativePicture.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/TestRowName.h"
#include "tests/games/cards/CardsEngineFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace cards_test {
namespace {

class CardMedia : public CardsEngineFixture {
protected:
  void TearDown() override
  {
    if (fPictures)
      fPictures->Close();
    fPictures.reset();
    CardsEngineFixture::TearDown();
  }
  TCard& card(qint32 aGlobalIndex) { return *data->CardAt(aGlobalIndex); }
  void show(TCard& aCard)
  {
    asServing(*room, [&] { aCard.SetDefined(true); });
  }
  TCardsExPanel& panelFor(TCardsExDataItem& aItem, TCardsExPanelViewMode aMode)
  {
    auto made = std::make_unique<TCardsExPanel>(room, QString(), &aItem, aMode);
    if (aMode == TCardsExPanelViewMode::vmDeck)
      made->addCard(nullptr, true);
    return static_cast<TCardsExPanel&>(*room->AddControl(std::move(made)));
  }
  // Picture functions with the screen's picture store published as "pics".
  TScriptFunc* pictureFunc(const QString& aName)
  {
    if (!fPictures) {
      fPictures = std::make_unique<TScriptEngine>(
          u"function ItemFace(c: TObject): TBitMapImage; begin result := pics.items['cards/port/05h.png']; end;\n"
          u"function DataFace(c: TObject): TBitMapImage; begin result := pics.items['cards/port/06h.png']; end;\n"
          u"function NoFace(c: TObject): TBitMapImage; begin result := nil; end;\n"
          u"begin end"_s);
      fPictures->Publish(u"pics"_s, &room->Image());
      fPictures->Run();
    }
    return fPictures->Engine().FindFunction(aName);
  }
  static bool named(const TBitMapImage* aPicture, const QString& aName)
  {
    return aPicture && aPicture->FileName().endsWith(aName);
  }

private:
  std::unique_ptr<TScriptEngine> fPictures;
};

// --- Pictures ---

TEST_F(CardMedia, AFaceDownCardShowsTheBackAndAShownOneItsFace)
{
  made();
  TCard& ace = card(0);
  // Without a control only a forced renewal answers.
  EXPECT_EQ(ace.updateImage(false), nullptr);
  TBitMapImage* back = ace.updateImage(true);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back, ace.getBackImage());
  EXPECT_TRUE(named(back, u"cards/port/back1.png"_s));
  EXPECT_EQ(QSize(back->Width(), back->Height()), QSize(72, 100));

  show(ace);
  TBitMapImage* face = ace.getImage();
  EXPECT_TRUE(named(face, u"cards/port/01s.png"_s));
  EXPECT_NE(face, back);
  // The card keeps its copy while face, set and size stay.
  EXPECT_EQ(ace.getImage(), face);
  EXPECT_NE(face, room->Image().Find(u"cards/port/01s.png"_s)) << "a copy, never the store's picture";

  show(card(1));
  EXPECT_TRUE(named(card(1).getImage(), u"cards/port/02joker.png"_s));

  // A new card size makes new copies of the size.
  data->CardWidthPx = 50;
  data->CardHeightPx = 60;
  TBitMapImage* smaller = ace.getImage();
  ASSERT_NE(smaller, nullptr);
  EXPECT_EQ(QSize(smaller->Width(), smaller->Height()), QSize(50, 60));
  EXPECT_EQ(QSize(ace.getBackImage()->Width(), ace.getBackImage()->Height()), QSize(50, 60));
}

TEST_F(CardMedia, AMissingFacePictureGivesNil)
{
  made();
  // Value 14 has no picture in any set.
  TCard* odd = nullptr;
  asServing(*room, [&] { odd = table().Add(true, 14, 0, 0); });
  ASSERT_NE(odd, nullptr);
  ASSERT_TRUE(odd->GetDefined());
  ASSERT_EQ(odd->Value(), 14);
  EXPECT_EQ(odd->getImage(), nullptr);
}

TEST_F(CardMedia, AnotherPlayersFaceDownCardShowsTheBackAndReadsHiddenCard)
{
  made();
  arm(*room, *data);
  TCard& ace = card(0);
  hand(*room, 1).Put(&ace, false, -1);
  ASSERT_EQ(ace.Item(), &hand(*room, 1));
  EXPECT_EQ(ace.getImage(), data->BackPicture());
  EXPECT_EQ(ace.caption(0, false), u"hidden card"_s);
}

TEST_F(CardMedia, TheFaceSourcesAreAskedItemScriptDataScriptEngine)
{
  made();
  TCard& ace = card(0);
  show(ace);
  deck().onGetImage.Bind(pictureFunc(u"ItemFace"_s));
  data->onGetImage.Bind(pictureFunc(u"DataFace"_s));
  EXPECT_TRUE(named(ace.getImage(), u"05h.png"_s));
  deck().onGetImage.Bind(nullptr);
  EXPECT_TRUE(named(ace.getImage(), u"06h.png"_s));
  data->onGetImage.Bind(nullptr);
  EXPECT_TRUE(named(ace.getImage(), u"01s.png"_s));
  // The first source that is set answers, even with nothing.
  deck().onGetImage.Bind(pictureFunc(u"NoFace"_s));
  EXPECT_EQ(ace.getImage(), nullptr);
  // Without a back name a face-down card asks the sources too.
  deck().onGetImage.Bind(pictureFunc(u"ItemFace"_s));
  TCard& ten = card(2);
  ASSERT_FALSE(ten.GetDefined());
  EXPECT_EQ(ten.getImage(), data->BackPicture());
  data->cardBackName.clear();
  EXPECT_TRUE(named(ten.getImage(), u"05h.png"_s));
  EXPECT_EQ(ten.getBackImage(), nullptr);
}

TEST_F(CardMedia, TheControlHoldsACopyUntilThePictureGoes)
{
  made();
  TCardsExPanel& panel = panelFor(table(), TCardsExPanelViewMode::vmList);
  (void)panel;
  arm(*room, *data);
  TCard& ace = card(0);
  table().Put(&ace, true, -1);
  auto* control = dynamic_cast<TCardsExItem*>(ace.control());
  ASSERT_NE(control, nullptr);
  TBitMapImage* face = ace.updateImage(false);
  ASSERT_TRUE(named(face, u"01s.png"_s));
  EXPECT_EQ(control->PictureSource(), face);
  const TBitMapImage* copy = control->Picture();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, face);
  // The same picture again: the control keeps its copy.
  ace.updateImage(false);
  EXPECT_EQ(control->Picture(), copy);
  // A source that gives nothing: the control drops its copy.
  table().onGetImage.Bind(pictureFunc(u"NoFace"_s));
  EXPECT_EQ(ace.updateImage(false), nullptr);
  EXPECT_EQ(control->Picture(), nullptr);
  // The panel going unbinds the card's control.
  table().setExPanel(nullptr);
  EXPECT_EQ(ace.control(), nullptr);
}

// --- Captions on the controls ---

TEST_F(CardMedia, TheCaptionScriptNamesTheControlsCards)
{
  made();
  panelFor(table(), TCardsExPanelViewMode::vmList);
  arm(*room, *data);
  script(*room,
         u"function Named(card: TCard; mode: integer; forControl: boolean): string;\n"
         u"begin\n"
         u"  if card.Data = 1 then raise Exception.Create('no name');\n"
         u"  Result := 'named ' + card.caption;\n"
         u"  if forControl then Result := Result + ' control';\n"
         u"end;\n"
         u"begin deck.onGetCardCaption := @Named; end"_s,
         data);
  table().Put(&card(0), true, -1);
  table().Put(&card(2), true, -1);
  table().Put(&card(1), false, -1);
  asServing(*room, [&] { card(2).SetData(1); });
  auto controlOf = [](TCard& aCard) { return dynamic_cast<TCardsExItem*>(aCard.control()); };
  ASSERT_NE(controlOf(card(0)), nullptr);
  // The script's own request gets the engine's name.
  EXPECT_EQ(controlOf(card(0))->itemCaption(), u"named ace of spades control"_s);
  EXPECT_EQ(card(0).caption(0, false), u"named ace of spades"_s);
  // A face-down card is not offered to the script.
  EXPECT_EQ(controlOf(card(1))->itemCaption(), u"hidden card"_s);
  // A failing script leaves the guard cleared: the next request runs it again.
  EXPECT_ANY_THROW(controlOf(card(2))->itemCaption());
  EXPECT_FALSE(card(2).fInCaption);
  EXPECT_ANY_THROW(card(2).caption(0, false));
  EXPECT_EQ(controlOf(card(0))->itemCaption(), u"named ace of spades control"_s);
}

// --- Focused and selected cards ---

TEST_F(CardMedia, FocusedIsTheCardOfThePanelsFocusedControl)
{
  TCardsGameEngine& engine = made();
  (void)engine;
  arm(*room, *data);
  table().Put(&card(0), true, -1);
  EXPECT_EQ(table().Focused(), nullptr) << "no panel";
  TCardsExPanel& panel = panelFor(table(), TCardsExPanelViewMode::vmList);
  table().Put(&card(2), true, -1);
  table().Put(&card(1), true, -1);
  ASSERT_NE(panel.focusedItem(), nullptr);
  EXPECT_EQ(table().Focused(), static_cast<TCardsExItem*>(panel.focusedItem())->Card());
  panel.setFocusedItem(static_cast<TCardsExItem*>(card(1).control()));
  EXPECT_EQ(table().Focused(), &card(1));
  // A deck view's item shows no card.
  TCardsExPanel& pile = panelFor(deck(), TCardsExPanelViewMode::vmDeck);
  pile.setFocusedItem(pile.DeckItem());
  EXPECT_EQ(deck().Focused(), nullptr);

  EXPECT_EQ(table().firstSelected(), nullptr);
  card(1).setSelected(true);
  card(2).setSelected(true);
  EXPECT_EQ(table().firstSelected(), &card(2)) << "public order";
  table().unselectAll();
  EXPECT_EQ(table().firstSelected(), nullptr);
  EXPECT_FALSE(card(1).selected());
}

// --- The deck picture ---

// A canvas that records each drawing with the colours it uses, as palette names.
class TRecordingCanvas : public TNativePaintCanvas {
public:
  static constexpr int kCharWidth = 6;
  static constexpr int kTextHeight = 12;
  void fillBlack(const QRect& r) override { Calls << u"black %1"_s.arg(rect(r)); }
  void drawText(QPoint at, const QString& text) override
  {
    Calls << u"text %1,%2 %3 %4 %5"_s.arg(at.x()).arg(at.y()).arg(state().FontSize).arg(color(state().FontColor), text);
  }
  QSize textExtent(const QString& text) const override { return QSize(int(text.size()) * kCharWidth, kTextHeight); }
  void drawPicture(const TNativePicture& picture, QPoint at) override
  {
    Calls << u"picture %1,%2 %3x%4"_s.arg(at.x()).arg(at.y()).arg(picture.size().width()).arg(picture.size().height());
  }
  void drawPicturePart(const TNativePicture&, const QRect&, QPoint) override { Calls << u"part"_s; }
  void stretchPicture(const TNativePicture&, const QRect& r) override { Calls << u"stretch %1"_s.arg(rect(r)); }
  void setPixel(QPoint, TNativeColor) override { Calls << u"pixel"_s; }
  void rectangle(const QRect& r) override
  {
    Calls << u"rect %1 %2 %3"_s.arg(
        rect(r), color(state().PenColor), state().BrushSolid ? color(state().BrushColor) : u"clear"_s);
  }
  void ellipse(const QRect&) override { Calls << u"ellipse"_s; }
  void line(QPoint, QPoint) override { Calls << u"line"_s; }

  QStringList Calls;

private:
  static QString rect(const QRect& r) { return u"%1,%2,%3,%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }
  static QString color(TNativeColor c) { return ColorToName(NearestNamedColor(c)); }
};

TEST_F(CardMedia, TenFaceDownCardsMakeAnEightyPixelDeckPicture)
{
  room = manager();
  ASSERT_NE(room, nullptr);
  data = &cardsOn(*room);
  // Ten cards: four aces, four twos, two threes.
  asServing(*room, [&] { deck().cardsGameEngine({{0, {}}, {1, {}}, {2, {0, 1}}}, 1, 0); });
  ASSERT_EQ(deck().cardCount(), 10);
  data->CardWidthPx = 50;
  data->CardHeightPx = 50;
  TCardsExPanel& pile = panelFor(deck(), TCardsExPanelViewMode::vmDeck);
  pile.SetCaption(u"Deck"_s);

  TRecordingCanvas canvas;
  TPainter painter;
  painter.Attach(&deck(), &canvas, 80, 80, false);
  canvas.Calls.clear();
  deck().paint(&painter);
  QStringList expected{u"rect 0,0,80,80 black green"_s};
  for (int k = 9; k >= 2; --k)
    expected << u"rect %1,%1,50,50 %2 clear"_s.arg(15 + k).arg(k % 2 != 0 ? u"gray"_s : u"black"_s);
  expected << u"picture 15,15 50x50"_s << u"text 2,2 15 orange [10]"_s
           << u"text %1,%2 10 yellow Deck"_s.arg((80 - 4 * TRecordingCanvas::kCharWidth) / 2)
                  .arg(80 - TRecordingCanvas::kTextHeight - 4);
  EXPECT_EQ(canvas.Calls, expected);

  // The picture: card size and margin, kept for the name and count, new for a new count.
  TBitMapImage* picture = deck().getImage(&deck());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(80, 80));
  EXPECT_EQ(deck().getImage(&deck()), picture);
  arm(*room, *data);
  table().Put(deck().Get(-1), false, -1);
  TBitMapImage* fewer = deck().getImage(&deck());
  ASSERT_NE(fewer, nullptr);
  EXPECT_NE(fewer, picture);
  // Without a back name the item has no picture.
  data->cardBackName.clear();
  EXPECT_EQ(deck().getImage(&deck()), nullptr);
}

TEST_F(CardMedia, AShownTopCardIsDrawnWithoutTheCaption)
{
  made();
  data->CardWidthPx = 50;
  data->CardHeightPx = 50;
  TCardsExPanel& pile = panelFor(deck(), TCardsExPanelViewMode::vmDeck);
  pile.SetCaption(u"Deck"_s);
  show(card(2));
  TRecordingCanvas canvas;
  TPainter painter;
  painter.Attach(&deck(), &canvas, 80, 80, false);
  canvas.Calls.clear();
  deck().paint(&painter);
  EXPECT_EQ(canvas.Calls,
            (QStringList{u"rect 0,0,80,80 black green"_s,
                         u"rect 17,17,50,50 black clear"_s,
                         u"picture 15,15 50x50"_s,
                         u"text 2,2 15 orange [3]"_s}));
}

// --- The status of a new item ---

TEST_F(CardMedia, ANewItemSetsTheDeckCreationStatus)
{
  room = manager();
  ASSERT_NE(room, nullptr);
  data = &cardsOn(*room);
  ASSERT_NE(data->StatusParam(), nullptr);
  data->StatusParam()->SetValue(TVariant(qint64(0)));
  room->Room()->get(u"tst"_s)->addGlobalParam(
      u"pile"_s, TConfigParamType::cpExData, static_cast<TObject*>(data), false);
  EXPECT_EQ(data->Status(), kExDataStatusDeckCreation);
}

// --- Sounds ---

struct TSoundRow {
  const char* name;
  bool storeEnabled;
  bool soundEffects;
  bool mainScreen;
  bool plays;
};
void PrintTo(const TSoundRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.storeEnabled, row.soundEffects, row.mainScreen);
}

class CardSounds : public CardMedia, public testing::WithParamInterface<TSoundRow> {
protected:
  void SetUp() override
  {
    CardMedia::SetUp();
    AudioInit(-1, -1, -1);
  }
  void TearDown() override
  {
    if (Main)
      Main->Audio().Clear();
    if (room)
      room->Audio().Clear();
    AudioDone();
    CardMedia::TearDown();
  }
  // Every variant of every kind in the main screen's sound folder, told apart by its length:
  // 100 × (kind + 1) + number bytes.
  void writeSounds()
  {
    Main->Audio().SetSndDir(fSounds.path());
    for (const TCardSound kind : {TCardSound::Pick, TCardSound::Turn, TCardSound::Threw, TCardSound::Move})
      for (qint32 n = 1; n <= kCardSoundVariants[size_t(kind)]; ++n) {
        const QString path = fSounds.filePath(CardSoundName(kind, n));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100 * (qint32(kind) + 1) + n, 'x'));
      }
  }
  // The plays the recording library saw, as "<kind>/<number>" and " restart" when restarted.
  QStringList plays() const
  {
    QHash<QString, QString> loaded;
    QStringList played;
    for (const QString& line : fPlatform->audioRecorder().log()) {
      const QStringList words = line.split(u' ');
      if (words.size() >= 3 && words[0] == u"load"_s) {
        const qint32 bytes = words[2].toInt();
        loaded[words[1]] = u"%1/%2"_s.arg(bytes / 100 - 1).arg(bytes % 100);
      } else if (words.size() >= 2 && words[0] == u"play"_s) {
        played << loaded.value(words[1]) + (words.size() > 2 ? u" "_s + words[2] : QString());
      }
    }
    return played;
  }

  QTemporaryDir fSounds;
};

TEST_P(CardSounds, PlayOnlyWhenAllowed)
{
  const TSoundRow& row = GetParam();
  made();
  writeSounds();
  data->SetMedia(nullptr);
  room->Audio().SetEnabled(row.storeEnabled);
  data->soundEffects = row.soundEffects;
  if (!row.mainScreen)
    removeOpenScreen(Main);
  fPlatform->audioRecorder().clearLog();
  data->SoundCardPickPlay();
  if (!row.mainScreen)
    addOpenScreen(Main->fullID(), Main);
  EXPECT_EQ(plays().size(), row.plays ? 1 : 0) << fPlatform->audioRecorder().log().join(u'\n').toStdString();
}

const TSoundRow kSoundRows[] = {
    {"AllHold", true, true, true, true},
    {"StoreDisabled", false, true, true, false},
    {"SoundEffectsOff", true, false, true, false},
    {"NoMainScreen", true, true, false, false},
};
INSTANTIATE_TEST_SUITE_P(Conditions,
                         CardSounds,
                         testing::ValuesIn(kSoundRows),
                         test_rows::TNameFrom<&TSoundRow::name>());

TEST_F(CardSounds, SeededVariantsAndTheirRestart)
{
  made();
  writeSounds();
  // The expected draws of the same seed.
  constexpr quint32 kSeed = 78;
  TScriptRandom::Seed(kSeed);
  QStringList expected;
  for (int i = 0; i < 3; ++i)
    expected << u"0/%1 restart"_s.arg(TScriptRandom::Next(4) + 1);
  expected << u"1/1 restart"_s;
  for (int i = 0; i < 3; ++i)
    expected << u"2/%1 restart"_s.arg(TScriptRandom::Next(8) + 1);
  for (int i = 0; i < 3; ++i)
    expected << u"3/%1"_s.arg(TScriptRandom::Next(2) + 1);

  TScriptRandom::Seed(kSeed);
  fPlatform->audioRecorder().clearLog();
  // Through the engine, the data's media.
  ASSERT_NE(data->Media(), nullptr);
  for (int i = 0; i < 3; ++i)
    data->SoundCardPickPlay();
  data->SoundCardTurnPlay();
  for (int i = 0; i < 3; ++i)
    data->SoundCardThrewPlay();
  for (int i = 0; i < 3; ++i)
    data->SoundCardMovePlay();
  EXPECT_EQ(plays(), expected);
  EXPECT_EQ(CardSoundName(TCardSound::Threw, 8), u"cards/threw/8.ogg"_s);
}

} // namespace
} // namespace cards_test
