// The dealt card table of the sample card game on a real window, as a sighted player sees it:
// vynd_seeded with a fixed seed, started as ./run.sh's first start (FirstStartSettings.h) on
// desktop servers the test starts itself. Enter on the card game's row of the games list opens
// its development room; the settings' "Done" and the lobby's start deal the cards against one
// bot. Two rows: the sample game as shipped (the default layout in its landscape window) and a
// copy of it that builds the compact layout in a portrait window. Each row saves a screenshot
// (vynd-card-table[-compact].png) and the AT-SPI tree (vynd-card-table[-compact].txt) in the
// build folder, and checks: the table's panels are groupings named by their captions, the hand
// holds the focus on one of its dealt cards, list items, whose faces are drawn on the screen;
// the window has the size of the game's main.ini, its title says the game is being played,
// and the status bar's text is shown at the bar's whole width and names the bar.
//
// No window manager runs (DesktopProgramFixture.h).
#include "FirstStartDesktopFixture.h"
#include "ScreenGeometry.h"
#include "tests/CopyTree.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The English texts (content/lang/LANG_EN) and the sample card game's title (its title.dev).
const QString kOfflineTitle = u"Offline"_s;
const QString kGames = u"Games"_s;
const QString kGameRow = u"Matching cards"_s;
// The room window's title pattern, whatever its subtitle says now ("Matching cards, setting up").
const QString kCardRoom = u"Matching cards(, .*)?"_s;
// Its title once the game runs.
const QString kPlaying = u"Matching cards, playing"_s;
const QString kDone = u"Done"_s;
const QString kStartTwo = u"Start [2]"_s;
const QString kMe = u"You"_s;
const QString kHand = u"My cards"_s;
const QString kDeck = u"Deck"_s;
const QString kCentre = u"On the table"_s;
// The seed the bot's draws and the shuffle start from.
constexpr quint32 kSeed = 74;
// The hand the deal gives each seat.
constexpr int kDealt = 7;
// The sample game's window (its main.ini), and the portrait one of the compact copy.
constexpr QSize kLandscape{800, 600};
constexpr QSize kPortrait{480, 640};
// A card's face is sampled on a strip this far inside its left edge, where the next card of a
// fanned hand does not cover it and a focus frame does not reach, and this far above and below
// the middle of its control, where the face lies whatever the control's height.
constexpr int kStripInset = 3;
constexpr int kStripWidth = 3;
constexpr int kStripHalfHeight = 25;

using first_start_tree::has;
using first_start_tree::lineIndex;

qsizetype indentOf(const QString& line)
{
  qsizetype at = 0;
  while (at < line.size() && line[at] == u' ')
    ++at;
  return at;
}

// The lines nested below the line at aAt (its descendants in the dump).
QStringList childrenOf(const QStringList& tree, qsizetype aAt)
{
  QStringList below;
  if (aAt < 0)
    return below;
  const qsizetype indent = indentOf(tree[aAt]);
  for (qsizetype i = aAt + 1; i < tree.size() && indentOf(tree[i]) > indent; ++i)
    below << tree[i];
  return below;
}

// The accessible name of a dump line.
QString nameOf(const QString& line)
{
  static const QRegularExpression name(u"name='([^']*)'"_s);
  return name.match(line).captured(1);
}

// The names of the players' panels: a player's panel starts with the line "<name>:".
QStringList playerPanels(const QStringList& tree)
{
  QStringList players;
  for (qsizetype i = 0; i + 1 < tree.size(); ++i)
    if (tree[i].trimmed().startsWith(u"panel "_s) && nameOf(tree[i + 1]) == nameOf(tree[i]) + u':')
      players << nameOf(tree[i]);
  return players;
}

bool isFocused(const QString& line)
{
  static const QRegularExpression focused(u"\\[[^\\]]*\\bfocused\\b"_s);
  return line.contains(focused);
}

// The hand's panel and the focused list item below it.
bool handHasTheFocus(const QStringList& tree)
{
  const QStringList hand = childrenOf(tree, lineIndex(tree, u"panel"_s, kHand));
  return std::ranges::any_of(
      hand, [](const QString& line) { return line.trimmed().startsWith(u"list-item "_s) && isFocused(line); });
}

// The felt of the table shows through where nothing is drawn.
bool isFelt(QRgb pixel)
{
  return qGreen(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 40;
}

// The room window's objects with their places in the window.
std::vector<geometry_test::TPlaced> roomWindow(const std::vector<std::vector<geometry_test::TPlaced>>& windows)
{
  static const QRegularExpression title(u"^"_s + kCardRoom + u"$"_s);
  for (const auto& window : windows)
    if (!window.empty() && title.match(window.front().Name).hasMatch())
      return window;
  return {};
}

// The boxes of the hand's cards: the list items below the hand's panel.
std::vector<QRect> handCards(const std::vector<geometry_test::TPlaced>& window)
{
  std::vector<QRect> cards;
  for (size_t i = 0; i < window.size(); ++i) {
    if (window[i].Role != u"panel"_s || window[i].Name != kHand)
      continue;
    for (size_t j = i + 1; j < window.size() && window[j].Depth > window[i].Depth; ++j)
      if (window[j].Role == u"list-item"_s && window[j].Box)
        cards.push_back(*window[j].Box);
  }
  return cards;
}

// The cards whose strip shows the felt on at least half of its pixels: cards not drawn.
int undrawnCards(const QImage& shot, QPoint windowAt, const std::vector<QRect>& cards)
{
  int undrawn = 0;
  for (const QRect& card : cards) {
    int felt = 0;
    int all = 0;
    for (int x = card.left() + kStripInset; x < card.left() + kStripInset + kStripWidth; ++x)
      for (int y = card.center().y() - kStripHalfHeight; y <= card.center().y() + kStripHalfHeight; ++y, ++all)
        felt += isFelt(shot.pixel(windowAt + QPoint(x, y)));
    undrawn += all == 0 || 2 * felt >= all;
  }
  return undrawn;
}

} // namespace

class CardTableDesktopTest : public FirstStartDesktopFixture {
protected:
  // Where the program's window of that title lies on the screen, and its size.
  std::optional<QRect> windowPlace(const QString& aTitle) const
  {
    const QByteArray window = windowOf(aTitle);
    const auto said = window.isEmpty() ? std::nullopt : xdotool({"getwindowgeometry", window});
    static const QRegularExpression place(u"Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"_s,
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = place.match(QString::fromUtf8(said.value_or(QByteArray())));
    if (!m.hasMatch())
      return std::nullopt;
    return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
  }
  static std::vector<std::vector<geometry_test::TPlaced>> geometry(TReader& reader)
  {
    reader.send("geometry");
    const auto answer = reader.waitForOneOf({u"end"_s, u"missing"_s});
    if (!answer || answer->first != u"end"_s)
      return {};
    return geometry_test::windowsOf(answer->second);
  }

  // A development folder holding a copy of the sample card game that builds the compact layout
  // in a portrait window; empty when it could not be made.
  QString compactCopy()
  {
    const QString from = QString::fromUtf8(kFirstStartDevelopmentFolder) + u"/rgam/matchcards"_s;
    const QString root = fTemp.path() + u"/compact"_s;
    const QString to = root + u"/rgam/matchcards"_s;
    if (!copyFileTree(from, to))
      return {};
    // The table the game builds, and the window's size.
    QFile rules(to + u"/source/inc/matchcards.pas"_s);
    if (!rules.open(QIODevice::ReadOnly))
      return {};
    QByteArray text = rules.readAll();
    rules.close();
    const QByteArray built = "buildStandardGameInterface(sgiCardsDefault)";
    if (!text.contains(built))
      return {};
    text.replace(built, "buildStandardGameInterface(sgiCardsCompact)");
    QFile ini(to + u"/source/main.ini"_s);
    if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate) || rules.write(text) != text.size()
        || !ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return {};
    const QByteArray window =
        QStringLiteral("[window]\nwidth=%1\nheight=%2\n").arg(kPortrait.width()).arg(kPortrait.height()).toUtf8();
    if (ini.write(window) != window.size())
      return {};
    return root;
  }
  // 1. to 5.: the dealt table of the card game at aRow of the games list of the development
  // folder the settings name, saved as vynd-card-table<aSuffix>.png and .txt, and checked; the
  // window has aSize. aTree: the AT-SPI tree of the dealt table.
  void dealAndCheck(qsizetype aRow, const QString& aSuffix, QSize aSize, QStringList& aTree)
  {
    TSeededProgram session(fEnvironment, kSeed);
    ASSERT_TRUE(session.ready());
    TChildProcess& program = session.program;
    TReader& reader = session.reader;

    // 1. Down from the games list's first row to the card game's; Enter opens its room.
    dumpUntil(reader, [](const QStringList& t) { return has(t, u"list-item"_s, kGameRow); });
    ASSERT_TRUE(focusWindow(kOfflineTitle));
    ASSERT_TRUE(focusControl(reader, kGames));
    ASSERT_GE(aRow, 0);
    for (qsizetype i = aRow; i > 0; --i)
      ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(key("Return"));
    // 2. The room's settings, confirmed by "Done"; the lobby's start deals.
    dumpUntil(reader, [](const QStringList& t) { return has(t, u"push-button"_s, kDone); });
    ASSERT_TRUE(focusRoomWindow(kCardRoom));
    ASSERT_TRUE(focusControl(reader, kDone));
    ASSERT_TRUE(key("space"));
    const QStringList lobby =
        dumpUntil(reader, [](const QStringList& t) { return has(t, u"push-button"_s, kStartTwo); });
    ASSERT_TRUE(has(lobby, u"push-button"_s, kStartTwo)) << lobby.join(u'\n').toStdString();
    ASSERT_TRUE(focusControl(reader, kStartTwo));
    ASSERT_TRUE(key("Return"));

    // 3. The dealt table, once the hand holds its cards and the focus.
    const QStringList tree = dumpUntil(reader, [](const QStringList& t) { return handHasTheFocus(t); });
    QFile saved(QStringLiteral(VYND_BINARY_DIR "/vynd-card-table") + aSuffix + u".txt"_s);
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write((tree.join(u'\n') + u'\n').toUtf8());
    saved.close();
    const std::string shown = tree.join(u'\n').toStdString();

    // 4. The window as the game's main.ini sizes it, titled as playing; the screen is grabbed
    // once every card of the hand is drawn and two grabs in a row are alike.
    std::optional<QRect> window;
    EXPECT_TRUE(runUntil([&] { return (window = windowPlace(kPlaying)).has_value(); }))
        << "the window's title: " << xdotool({"getwindowname", windowOf(kCardRoom)}).value_or("none").toStdString();
    ASSERT_TRUE(window || (window = windowPlace(kCardRoom)));
    EXPECT_EQ(window->width(), aSize.width());
    EXPECT_GE(window->height(), aSize.height());
    std::vector<geometry_test::TPlaced> placed;
    std::vector<QRect> cards;
    QImage shot;
    const bool drawn = runUntil([&] {
      placed = roomWindow(geometry(reader));
      cards = handCards(placed);
      const QImage before = shot;
      shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return int(cards.size()) == kDealt && undrawnCards(shot, window->topLeft(), cards) == 0 && shot == before;
    });
    EXPECT_TRUE(shot.save(QStringLiteral(VYND_BINARY_DIR "/vynd-card-table") + aSuffix + u".png"_s));
    EXPECT_TRUE(drawn) << undrawnCards(shot, window->topLeft(), cards) << " of " << cards.size()
                       << " cards of the hand not drawn\n"
                       << geometry_test::tableOf(placed).join(u'\n').toStdString();
    // The status bar's text takes the bar's width, not the first panel's 50 pixels.
    const auto bar = std::ranges::find_if(placed, [](const auto& p) { return p.Role == u"status-bar"_s && p.Box; });
    ASSERT_TRUE(bar != placed.end() && bar + 1 != placed.end() && (bar + 1)->Role == u"label"_s && (bar + 1)->Box)
        << geometry_test::tableOf(placed).join(u'\n').toStdString();
    EXPECT_EQ((bar + 1)->Box->width(), bar->Box->width()) << (bar + 1)->Name.toStdString();
    // A screen reader reads the bar by the name it was last told: the text it shows now.
    EXPECT_EQ(bar->Name, (bar + 1)->Name);

    // 5. The panels, each a grouping named by its caption.
    for (const QString& panel : {kHand, kDeck, kCentre})
      EXPECT_TRUE(has(tree, u"panel"_s, panel)) << panel.toStdString() << "\n" << shown;
    // One panel for each player; the bot plays under a nickname drawn at the start, not the
    // lobby's "Bot1".
    const QStringList players = playerPanels(tree);
    ASSERT_EQ(players.size(), 2) << shown;
    EXPECT_EQ(players.count(kMe), 1) << shown;
    // The hand holds the focus on one of its dealt cards.
    EXPECT_TRUE(handHasTheFocus(tree)) << shown;
    const QStringList hand = childrenOf(tree, lineIndex(tree, u"panel"_s, kHand));
    EXPECT_EQ(std::ranges::count_if(hand, [](const QString& l) { return l.trimmed().startsWith(u"list-item "_s); }),
              kDealt)
        << shown;

    aTree = tree;

    program.signal(SIGTERM);
    EXPECT_TRUE(runUntil([&] { return program.finished(0); }));
    EXPECT_EQ(program.exitCode(), 0);
  }
};

// The sample game as shipped: the default layout, the local player's panel before the bot's.
TEST_F(CardTableDesktopTest, TheDealtTableShowsItsPanelsByCaptionWithTheFocusInTheHand)
{
  QStringList tree;
  dealAndCheck(firstStartGameRow(u"matchcards"_s), QString(), kLandscape, tree);
  EXPECT_EQ(playerPanels(tree).value(0), kMe);
}

// The compact layout in a portrait window: the bot's panel on the table, the local player's in
// the footer beside the hand.
TEST_F(CardTableDesktopTest, TheCompactTableInAPortraitWindowShowsTheSame)
{
  const QString folder = compactCopy();
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_TRUE(writeUserSettings(fTemp.path() + u"/data"_s, firstStartSettings({}, folder)));
  // The copy is the only game of its folder.
  QStringList tree;
  dealAndCheck(0, u"-compact"_s, kPortrait, tree);
  EXPECT_EQ(playerPanels(tree).value(1), kMe);
}
