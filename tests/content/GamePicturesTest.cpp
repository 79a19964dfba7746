// The generated game pictures: every name the card, chess and dice engines build resolves
// through the picture store from the embedded pictures alone; sizes, distinctness and the
// contrast rules measured on the pixels; the generator's determinism, its refusal of a glyph
// the font lacks, and the contact sheets it saves for review.
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/GeneralSettings.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/TestRowName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Rows are packed without padding, so pixel (x, y) starts at byte (y * Width + x) * 4; in a
// picture 96 wide, (95, 1) starts at 764. at() does not check its range. A picture that could not
// be read has Width 0 and no bytes, so callers check the size first.
struct TRgba {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Bytes; // RGBA, 8 bits each
  const unsigned char* at(int x, int y) const { return &Bytes[size_t(y * Width + x) * 4]; }
};

// An embedded picture decoded as it is stored: 8-bit RGBA, alpha kept.
TRgba embedded(const QString& name)
{
  // Resource names are in capitals with '.', '/' and '-' turned into '_': cards/port/14s.png
  // becomes CARDS_PORT_14S_PNG. This reads the resource directly, without the picture store.
  QString resName = name;
  for (const QChar c : {u'.', u'/', u'-'})
    resName.replace(c, u'_');
  QFile file(u":/content/images/"_s + resName.toUpper());
  TRgba result;
  if (!file.open(QIODevice::ReadOnly))
    return result;
  const QByteArray bytes = file.readAll();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size())))
    return result;
  // The format is set after the header is read, because that call fills in the file's own format,
  // and before PNG_IMAGE_SIZE, which computes the buffer size from it.
  image.format = PNG_FORMAT_RGBA;
  result.Width = int(image.width);
  result.Height = int(image.height);
  result.Bytes.resize(PNG_IMAGE_SIZE(image));
  // A failed decode can leave the buffer partly filled, so the result is reset to an empty
  // picture.
  if (!png_image_finish_read(&image, nullptr, result.Bytes.data(), 0, nullptr))
    result = TRgba();
  return result;
}

// Relative luminance and contrast ratio as the low-vision guidelines define them.
double luminance(double r, double g, double b)
{
  // Undoes the sRGB curve, since luminance is a weighted sum of linear light. A channel of 128
  // gives about 0.216, not 0.5.
  const auto lin = [](double c) {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
// The order of the arguments does not matter. Equal luminances give 1, and black against white
// gives 1.05 / 0.05 = 21.
double contrast(double l1, double l2)
{
  return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}
// The pixel composited over an opaque background colour.
double luminanceOver(const unsigned char* p, const unsigned char background[3])
{
  // A fully transparent pixel yields the background's own luminance, so its contrast with that
  // background is 1 and it cannot pass as an outline.
  const double a = p[3] / 255.0;
  return luminance(
      p[0] * a + background[0] * (1 - a), p[1] * a + background[1] * (1 - a), p[2] * a + background[2] * (1 - a));
}

// "<family> <picture name>" lines the generator wrote beside the pictures.
std::map<std::string, std::vector<QString>> families()
{
  // The map sorts the families, while the pictures of a family keep the order of the file. If the
  // file cannot be opened the map is empty.
  std::map<std::string, std::vector<QString>> result;
  QFile file(QStringLiteral(VYND_PICTURES_FOLDER "/PICTURE_NAMES"));
  if (!file.open(QIODevice::ReadOnly))
    return result;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    // Splitting the empty text after the last line break gives one field, so this test also skips
    // that remainder.
    if (fields.size() == 2)
      result[fields[0].toStdString()].push_back(QString::fromUtf8(fields[1]));
  }
  return result;
}

// Supplies the rows of the parameterised tests. With no name file there are no rows and no
// per-family test runs; the picture counts in EveryEngineNameIsListed then fail.
std::vector<std::string> familyNames()
{
  std::vector<std::string> names;
  for (const auto& [family, pictures] : families())
    names.push_back(family);
  return names;
}

// Hashes the whole picture, or the given rectangle, which must lie inside it. The rows of a
// rectangle are not adjacent in memory, so they are added one at a time: a dice cell is 112 rows
// of 448 bytes. The size itself is not part of the hash.
QByteArray digest(const TRgba& picture, int x = 0, int y = 0, int w = -1, int h = -1)
{
  QCryptographicHash hash(QCryptographicHash::Sha1);
  w = w < 0 ? picture.Width : w;
  h = h < 0 ? picture.Height : h;
  for (int row = y; row < y + h; ++row)
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(picture.at(x, row)), qsizetype(w) * 4));
  return hash.result();
}

class GamePictures : public testing::TestWithParam<std::string> {
protected:
  // Declared ahead of the store, so the platform is built first and destroyed last.
  THeadlessGuiPlatform fPlatform;
  TImageManager fStore;
};

TEST(GamePictureNames, EveryEngineNameIsListed)
{
  const auto all = families();
  size_t cards = 0, chess = 0, dice = 0;
  // Whatever is neither cards/ nor chess/ counts as dice, so an unexpected family shows up as a
  // dice count other than 1.
  for (const auto& [family, pictures] : all) {
    (family.starts_with("cards/") ? cards : family.starts_with("chess/") ? chess : dice) += pictures.size();
  }
  EXPECT_EQ(cards, 7u * 55u);
  EXPECT_EQ(chess, 47u * 12u);
  EXPECT_EQ(dice, 1u);
  EXPECT_EQ(all.at("dice"), std::vector<QString>{u"dice/white.png"_s});
  EXPECT_EQ(all.at("cards/port")[0], u"cards/port/back1.png"_s);
}

// Every set a player can choose in the settings has its pictures, and no other.
TEST(GamePictureNames, EverySetTheSettingsOfferIsDrawn)
{
  // The settings are registered in a manager of the test's own, and the offered names are read
  // from the enum texts of the two settings.
  TConfigManager settings(u"app"_s);
  ASSERT_TRUE(registerGeneralSettings({}, settings, {{u"en=English"_s}, u"en"_s}, nullptr));
  for (const char* kind : {"cards", "chess"}) {
    const QString setting =
        QLatin1StringView(kind) == u"cards"_s ? u"set_of_cards_in_deck"_s : u"set_of_chess_pieces"_s;
    QStringList offered = settings.get(u"games"_s)->Get(setting)->Enums();
    offered.sort();
    QStringList drawn;
    for (const auto& [family, pictures] : families()) {
      // The family name without its first part is the set's name: chess/letter gives letter. Both
      // lists are sorted, so the comparison fails for a set without pictures as well as for
      // pictures no setting offers.
      if (family.starts_with(std::string(kind) + "/"))
        drawn.append(QString::fromStdString(family).section(u'/', 1));
    }
    drawn.sort();
    EXPECT_EQ(drawn, offered) << kind;
  }
}

TEST_P(GamePictures, ResolveThroughTheStoreWithNoImageFolder)
{
  const std::vector<QString> names = families().at(GetParam());
  for (const QString& name : names) {
    // Starts at null for each name, so when the store throws, the failure is recorded and the size
    // check is skipped instead of using an old pointer.
    TBitMapImage* picture = nullptr;
    EXPECT_NO_THROW(picture = fStore.pGetItems(name)) << name.toStdString();
    if (picture) {
      EXPECT_GT(picture->Width(), 0) << name.toStdString();
    }
    fStore.Clear();
  }
}

TEST_P(GamePictures, SizesAndDistinctPictures)
{
  const std::string family = GetParam();
  std::set<QByteArray> seen;
  const std::vector<QString> names = families().at(family);
  // The first picture serves as the size reference: each card must match it, and its size is then
  // checked once after the loop.
  const TRgba first = embedded(names[0]);
  for (const QString& name : names) {
    const TRgba picture = embedded(name);
    ASSERT_GT(picture.Width, 0) << name.toStdString();
    // Insertion fails when the same digest is already present, so a repeat is reported at the
    // second picture. Only pictures of one family are compared here.
    EXPECT_TRUE(seen.insert(digest(picture)).second) << name.toStdString() << " repeats a picture";
    if (family.starts_with("cards/")) {
      EXPECT_EQ(picture.Width, first.Width) << name.toStdString();
      EXPECT_EQ(picture.Height, first.Height) << name.toStdString();
    } else if (family.starts_with("chess/")) {
      ASSERT_EQ(picture.Width, 96) << name.toStdString();
      ASSERT_EQ(picture.Height, 96) << name.toStdString();
      // The corners must be fully transparent so that the square shows through around the piece.
      // The size assertions above keep the coordinate 95 in range.
      for (const auto& [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}})
        EXPECT_EQ(picture.at(x, y)[3], 0) << name.toStdString() << " corner " << x << "," << y;
    }
  }
  if (family == "cards/bonded") {
    EXPECT_EQ(first.Width, 108);
    EXPECT_EQ(first.Height, 150);
  } else if (family.starts_with("cards/")) {
    EXPECT_EQ(first.Width, 72);
    EXPECT_EQ(first.Height, 100);
  }
}

// Chess: every pixel on the edge of a piece (at least half opaque, beside one that is not) has
// within kEdgeReach pixels one of 3:1 or more against the square under it, darker than it (the
// dark outline on ivory) or, for black pieces on grey, lighter (the light rim).
constexpr int kEdgeReach = 5;
constexpr double kPieceContrast = 3.0;
// Cards: the ink of the corner index (its most frequent colour clearly apart from the face)
// reaches 4.5:1 against the face.
constexpr double kInkContrast = 4.5;
// Keeps the face itself, and blends close to it, from being counted as ink.
constexpr double kClearlyApart = 2.0;

// Returns the number of edge pixels with no suitable pixel nearby. On ivory, luminance about 0.99,
// a dark pixel must be at about 0.30 or below; on mid grey, about 0.22, a light one must reach
// about 0.75.
int edgeFailures(const TRgba& p, const unsigned char square[3], bool lighter)
{
  const double base = luminance(square[0], square[1], square[2]);
  // Positions outside the picture count as not solid, so a piece that touches the border has its
  // edge there.
  const auto solid = [&p](int x, int y) {
    return x >= 0 && y >= 0 && x < p.Width && y < p.Height && p.at(x, y)[3] >= 128;
  };
  int failures = 0;
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      if (!solid(x, y) || (solid(x - 1, y) && solid(x + 1, y) && solid(x, y - 1) && solid(x, y + 1)))
        continue;
      bool found = false;
      // Searches a window of 11 by 11 pixels around the edge pixel, clipped to the picture, and
      // stops at the first match.
      for (int dy = -kEdgeReach; dy <= kEdgeReach && !found; ++dy)
        for (int dx = -kEdgeReach; dx <= kEdgeReach && !found; ++dx) {
          const int u = x + dx;
          const int v = y + dy;
          if (u >= 0 && v >= 0 && u < p.Width && v < p.Height) {
            const double l = luminanceOver(p.at(u, v), square);
            // The direction matters as well as the ratio: a pixel on the wrong side of the
            // square's luminance does not count, however strong its contrast.
            found = (l > base) == lighter && contrast(l, base) >= kPieceContrast;
          }
        }
      failures += found ? 0 : 1;
    }
  return failures;
}

// Packs a pixel as 0xRRGGBB for use as a map key. Alpha is lost, so the callers check it
// themselves.
quint32 rgbOf(const unsigned char* q)
{
  return quint32(q[0]) << 16 | quint32(q[1]) << 8 | q[2];
}
double luminanceOf(quint32 rgb)
{
  return luminance(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

TEST_P(GamePictures, ContrastForLowVision)
{
  const std::string family = GetParam();
  static const unsigned char kIvory[3] = {0xFF, 0xFF, 0xF0};
  static const unsigned char kGray[3] = {0x80, 0x80, 0x80};
  const std::vector<QString> names = families().at(family);
  for (const QString& name : names) {
    const TRgba p = embedded(name);
    if (family.starts_with("chess/")) {
      EXPECT_EQ(edgeFailures(p, kIvory, false), 0) << name.toStdString() << " on ivory";
      // The last part of the name tells the colour: pieces whose file name starts with b are also
      // tested for a light rim on grey.
      if (name.section(u'/', -1).startsWith(u'b')) {
        EXPECT_EQ(edgeFailures(p, kGray, true), 0) << name.toStdString() << " on grey";
      }
    } else if (family.starts_with("cards/") && !name.endsWith(u"back1.png"_s)) {
      // The face: the most frequent opaque colour of the card.
      std::map<quint32, int> all;
      // Pixels that are not fully opaque add 0, so soft edges have no say in which colour is the
      // face.
      for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
          all[rgbOf(p.at(x, y))] += p.at(x, y)[3] == 255 ? 1 : 0;
      const auto mostFrequent = [](const std::map<quint32, int>& counts) {
        return std::max_element(
                   counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
      };
      const double face = luminanceOf(mostFrequent(all));
      // The index: inside the border, the top left third.
      std::map<quint32, int> counts;
      // On a card of 72 by 100 this covers x from 4 to 23 and y from 4 to 32.
      for (int y = 4; y < p.Height / 3; ++y)
        for (int x = 4; x < p.Width / 3; ++x) {
          const unsigned char* q = p.at(x, y);
          if (q[3] == 255 && contrast(luminanceOf(rgbOf(q)), face) >= kClearlyApart)
            ++counts[rgbOf(q)];
        }
      // Must stop the test here, since mostFrequent dereferences its result and an empty map has
      // no element.
      ASSERT_FALSE(counts.empty()) << name.toStdString();
      EXPECT_GE(contrast(luminanceOf(mostFrequent(counts)), face), kInkContrast) << name.toStdString();
    }
  }
}

// Family names contain a slash, which a test name parameter may not, so rowName turns each into a
// usable row name.
INSTANTIATE_TEST_SUITE_P(Families,
                         GamePictures,
                         testing::ValuesIn(familyNames()),
                         [](const testing::TestParamInfo<std::string>& row) { return test_rows::rowName(row.param); });

// The sheet is 6 by 6 cells of 112 pixels, 672 in each direction. Ink is an opaque pixel with
// luminance below 0.3, and a cell needs more than 200 of them among its 12544, so an empty or
// uniformly light cell fails.
TEST(GamePictureSheets, TheDiceCellsAreDistinctAndNoneIsBlank)
{
  const TRgba sheet = embedded(u"dice/white.png"_s);
  ASSERT_EQ(sheet.Width, 672);
  ASSERT_EQ(sheet.Height, 672);
  std::set<QByteArray> cells;
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 6; ++column) {
      EXPECT_TRUE(cells.insert(digest(sheet, column * 112, row * 112, 112, 112)).second) << row << "," << column;
      int ink = 0;
      for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 112; ++x) {
          const unsigned char* p = sheet.at(column * 112 + x, row * 112 + y);
          ink += p[3] == 255 && luminance(p[0], p[1], p[2]) < 0.3 ? 1 : 0;
        }
      EXPECT_GT(ink, 200) << "cell " << row << "," << column << " is blank";
    }
}

// "port" reads at a glance: the rank in each face's corner is at least kPortIndexHeight high.
constexpr int kPortIndexHeight = 30;

TEST(GamePictureSheets, ThePortIndicesAreLarge)
{
  const std::vector<QString> names = families().at("cards/port");
  for (const QString& name : names) {
    if (name.endsWith(u"back1.png"_s) || name.endsWith(u"joker.png"_s))
      continue;
    const TRgba p = embedded(name);
    // The face colour is sampled at the top middle, four pixels down, a spot that has to stay free
    // of ink for this measurement to hold.
    const double face = luminanceOf(rgbOf(p.at(p.Width / 2, 4)));
    // The rows of the first run of ink at the top left: the rank.
    int first = -1;
    int last = -1;
    // first stays at the first inked row while last follows the ink. The first clear row after it
    // ends the scan, so a suit sign below the rank is not added to the height.
    for (int y = 4; y < p.Height / 2; ++y) {
      bool ink = false;
      for (int x = 4; x < p.Width / 3 && !ink; ++x)
        ink = contrast(luminanceOver(p.at(x, y), p.at(p.Width / 2, 4)), face) >= kClearlyApart;
      if (ink && first < 0)
        first = y;
      if (ink)
        last = y;
      if (!ink && first >= 0)
        break;
    }
    // Ink in rows 6 to 37 gives 32. With no ink at all both stay at -1 and the result is 1, which
    // fails as it should.
    EXPECT_GE(last - first + 1, kPortIndexHeight) << name.toStdString();
  }
}

// Complements SizesAndDistinctPictures, which does not compare pictures of different sets.
TEST(GamePictureSheets, TheSevenBacksAreDistinct)
{
  std::set<QByteArray> backs;
  for (const char* set : {"bonded", "fortune", "french", "luck", "nox", "port", "standard"})
    EXPECT_TRUE(backs.insert(digest(embedded(u"cards/%1/back1.png"_s.arg(QLatin1StringView(set))))).second) << set;
}

TEST(GamePictureSheets, ANameOutsideTheListsIsNotFound)
{
  THeadlessGuiPlatform platform;
  TImageManager store;
  try {
    // No such card exists, so the store must throw, and the message names the resource form of the
    // picture name. If nothing is thrown, FAIL() ends the test.
    store.pGetItems(u"cards/port/14s.png"_s);
    FAIL() << "no error";
  } catch (const EPictureError& e) {
    EXPECT_EQ(e.message(), u"Resource CARDS_PORT_14S_PNG not found"_s);
  }
}

// The generator run by hand, as the build runs it.
QProcess* runTool(QProcess& process, const QStringList& args)
{
  process.start(QStringLiteral(VYND_PYTHON3), QStringList{QStringLiteral(VYND_PICTURE_TOOL)} + args);
  // -1 waits without a time limit, so the exit code and error output are complete when the caller
  // reads them.
  process.waitForFinished(-1);
  return &process;
}

// Maps each file's path below the folder to its bytes. Leaving out the folder itself makes two
// trees in different places comparable, and the sorted map removes any effect of directory order.
std::map<QString, QByteArray> tree(const QString& folder)
{
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    files[path.mid(folder.size())] = file.readAll();
  }
  return files;
}

TEST(GamePictureTool, TwoRunsGiveTheSameBytes)
{
  QTemporaryDir first, second;
  for (QTemporaryDir* dir : {&first, &second}) {
    QProcess pictures;
    runTool(pictures, {dir->filePath(u"images"_s)});
    ASSERT_EQ(pictures.exitCode(), 0) << pictures.readAllStandardError().toStdString();
  }
  const auto a = tree(first.path());
  const auto b = tree(second.path());
  // 385 cards, 564 chess pieces, 1 dice sheet and the 2 lists make 952 files.
  EXPECT_EQ(a.size(), size_t(7 * 55 + 47 * 12 + 1 + 2)); // and IMGS, PICTURE_NAMES
  EXPECT_TRUE(a == b);
}

TEST(GamePictureTool, AGlyphTheFontLacksStopsTheRun)
{
  QTemporaryDir dir;
  QProcess process;
  // Of the two code points only the second is missing from the font. The run must end with exit
  // code 1 and name that one in its error output.
  runTool(process, {u"--french-jokers"_s, u"1F0CF,1F0BF"_s, dir.filePath(u"images"_s)});
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_TRUE(process.readAllStandardError().contains("U+1F0BF"));
}

TEST(GamePictureTool, SavesTheContactSheetsForReview)
{
  // This is a fixed folder, not a temporary one, so the sheets are still there after the test.
  const QString folder = QStringLiteral(VYND_REVIEW_FOLDER);
  QDir().mkpath(folder);
  QProcess process;
  runTool(process,
          {u"--sheets"_s,
           folder,
           u"cards/port"_s,
           u"cards/bonded"_s,
           u"cards/french"_s,
           u"chess/tournament_metal"_s,
           u"chess/letter"_s,
           u"dice"_s});
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  for (const char* sheet :
       {"cards_port", "cards_bonded", "cards_french", "chess_tournament_metal", "chess_letter", "dice"}) {
    // A sheet is named after its family, with the slash as an underscore: chess/letter gives
    // chess_letter_sheet.png. Only the 8-byte PNG signature is checked, not the picture.
    QFile file(folder + u'/' + QLatin1StringView(sheet) + u"_sheet.png"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sheet;
    EXPECT_TRUE(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) << sheet;
  }
}

} // namespace
