// The focus as a partially sighted user sees it, over pictures of the Qt backend's windows
// (offscreen): for each kind of control that takes the focus, the pictures of its window with
// the focus on it and on another control differ inside its rectangle by a frame at least two
// pixels wide, in one colour with 3:1 contrast against the window behind it and the control's
// face; while a button has the focus, a list's current row shows none of the focused
// selection's colour, and its selection's text reaches 4.5:1 contrast.
#include "platform/NativeEdits.h"
#include "platform/NativeForm.h"
#include "platform/NativeLeafControls.h"
#include "platform/NativeLists.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/QtStyle.h"
#include "tests/TestRowName.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The contrasts WCAG 2 asks of a focus indicator and of text.
constexpr double kFrameContrast = 3.0;
constexpr double kTextContrast = 4.5;
constexpr int kFrameWidth = 2;
// How far from a colour, in each channel, a shade of it may be.
constexpr int kShade = 32;

// Where the control under test and its neighbour lie in their window.
const QRect kControlBounds(20, 20, 160, 60);
const QRect kNeighbourBounds(20, 120, 80, 24);

struct TLookFixture {
  TLookFixture() : app(argc, argv)
  {
    form = createQtNativeControl(TNativeKind::Form, speech);
    nativeFormOf(form.get())->setClientSize(QSize(220, 170));
    neighbour = make(TNativeKind::Button);
    neighbour->setText(u"Other"_s);
    neighbour->setBounds(kNeighbourBounds);
    form->setVisible(true);
    QApplication::setActiveWindow(widget(*form));
  }
  std::unique_ptr<TNativeControl> make(TNativeKind kind)
  {
    std::unique_ptr<TNativeControl> control = createQtNativeControl(kind, speech);
    control->setNativeParent(form.get());
    return control;
  }
  static QWidget* widget(TNativeControl& control) { return static_cast<TQtNativeControl&>(control).widget(); }
  // The window's picture with the focus on `focused`.
  QImage pictureWith(TNativeControl& focused)
  {
    focused.setFocus();
    EXPECT_TRUE(focused.hasFocus());
    return widget(*form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app;
  THeadlessSpeechOutput speech;
  std::unique_ptr<TNativeControl> form;
  std::unique_ptr<TNativeControl> neighbour;
};

// A kind that takes the focus, made ready to show it.
struct TFocusRow {
  const char* name;
  TNativeKind kind;
  std::function<void(TNativeControl&)> fill;
};
void PrintTo(const TFocusRow& row, std::ostream* out)
{
  *out << row.name;
}

const TFocusRow kFocusRows[] = {
    {"Button", TNativeKind::Button, [](TNativeControl& c) { c.setText(u"Button"_s); }},
    {"CheckBox", TNativeKind::CheckBox, [](TNativeControl& c) { checkBoxOf(&c)->setCaption(u"Check box"_s); }},
    {"Edit", TNativeKind::Edit, [](TNativeControl&) {}},
    {"ComboBox", TNativeKind::ComboBox, [](TNativeControl& c) { comboBoxOf(&c)->addItem(u"Item"_s); }},
    {"ListView",
     TNativeKind::ListView,
     [](TNativeControl& c) {
       listViewOf(&c)->addColumn(u"Name"_s);
       listViewOf(&c)->insertRow(0, {u"Row"_s});
       listViewOf(&c)->setSelectedIndex(0);
     }},
    {"ListBox",
     TNativeKind::ListBox,
     [](TNativeControl& c) {
       listBoxOf(&c)->addItem(u"Row"_s);
       listBoxOf(&c)->setItemIndex(0);
     }},
    {"TrackBar", TNativeKind::TrackBar, [](TNativeControl&) {}},
    {"DateEdit", TNativeKind::DateEdit, [](TNativeControl&) {}},
    {"Label",
     TNativeKind::Label,
     [](TNativeControl& c) {
       c.setText(u"A label that takes the focus"_s);
       c.setTabStop(true);
     }},
};

// The band `width` pixels wide along the inside of a rectangle.
std::vector<QPoint> bandOf(const QRect& r, int width)
{
  std::vector<QPoint> band;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (x < r.left() + width || x > r.right() - width || y < r.top() + width || y > r.bottom() - width)
        band.emplace_back(x, y);
  return band;
}

} // namespace

class QtFocusLook : public ::testing::TestWithParam<TFocusRow> {};

TEST_P(QtFocusLook, TheFocusedControlHasAFrameThatStandsOut)
{
  TLookFixture f;
  std::unique_ptr<TNativeControl> control = f.make(GetParam().kind);
  GetParam().fill(*control);
  control->setBounds(kControlBounds);
  const QImage unfocused = f.pictureWith(*f.neighbour);
  const QImage focused = f.pictureWith(*control);

  // 1. One colour all along the band, found nowhere in it without the focus.
  const QColor frame = focused.pixelColor(kControlBounds.topLeft());
  int differing = 0;
  for (const QPoint& p : bandOf(kControlBounds, kFrameWidth)) {
    ASSERT_EQ(focused.pixelColor(p), frame) << "at " << p.x() << "," << p.y();
    differing += unfocused.pixelColor(p) != frame;
  }
  EXPECT_EQ(differing, int(bandOf(kControlBounds, kFrameWidth).size()));
  // 2. It stands out against the window beside the control and the face inside the band, at
  // the middle of each side.
  const QPoint middle = kControlBounds.center();
  const std::pair<QPoint, const char*> neighbours[] = {
      {{kControlBounds.left() - 1, middle.y()}, "left of it"},
      {{kControlBounds.right() + 1, middle.y()}, "right of it"},
      {{middle.x(), kControlBounds.top() - 1}, "above it"},
      {{middle.x(), kControlBounds.bottom() + 1}, "below it"},
      {{middle.x(), kControlBounds.top() + kFrameWidth}, "inside, at the top"},
      {{middle.x(), kControlBounds.bottom() - kFrameWidth}, "inside, at the bottom"},
  };
  for (const auto& [at, where] : neighbours) {
    const QColor beside = focused.pixelColor(at);
    EXPECT_GE(TQtStyle::contrastRatio(frame, beside), kFrameContrast)
        << where << ": " << frame.name().toStdString() << " against " << beside.name().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, QtFocusLook, ::testing::ValuesIn(kFocusRows), test_rows::TNameFrom<&TFocusRow::name>());

// A list kind with its current row selected, and where that row lies in its window.
struct TListRow {
  const char* name;
  TNativeKind kind;
};
void PrintTo(const TListRow& row, std::ostream* out)
{
  *out << row.name;
}

class QtSelectionLook : public ::testing::TestWithParam<TListRow> {};

TEST_P(QtSelectionLook, OnlyTheListWithTheFocusShowsTheFocusedSelection)
{
  TLookFixture f;
  std::unique_ptr<TNativeControl> list = f.make(GetParam().kind);
  for (const TFocusRow& row : kFocusRows)
    if (row.kind == GetParam().kind)
      row.fill(*list);
  list->setBounds(kControlBounds);
  const QPalette& palette = TLookFixture::widget(*list)->palette();
  const QColor focusedSelection = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor mutedSelection = palette.color(QPalette::Inactive, QPalette::Highlight);
  // The first row lies along the top of the list, inside its frame.
  const QRect firstRow(kControlBounds.left() + kFrameWidth + 1, kControlBounds.top() + kFrameWidth + 2, 60, 6);
  // The style shades a selection a little (a gradient, a darker edge): a pixel counts when it is
  // near the colour.
  const auto count = [&](const QImage& picture, const QColor& colour) {
    int found = 0;
    for (int y = firstRow.top(); y <= firstRow.bottom(); ++y)
      for (int x = firstRow.left(); x <= firstRow.right(); ++x) {
        const QColor seen = picture.pixelColor(x, y);
        found += std::abs(seen.red() - colour.red()) <= kShade && std::abs(seen.green() - colour.green()) <= kShade
                 && std::abs(seen.blue() - colour.blue()) <= kShade;
      }
    return found;
  };

  const QImage onButton = f.pictureWith(*f.neighbour);
  EXPECT_EQ(count(onButton, focusedSelection), 0) << "the list without the focus shows the focused selection";
  EXPECT_GT(count(onButton, mutedSelection), 0) << "the current row is not shown";
  const QImage onList = f.pictureWith(*list);
  EXPECT_GT(count(onList, focusedSelection), 0) << "the list with the focus hides its selection";
  // Both selections' texts are readable.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    EXPECT_GE(TQtStyle::contrastRatio(palette.color(group, QPalette::Highlight),
                                      palette.color(group, QPalette::HighlightedText)),
              kTextContrast);
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         QtSelectionLook,
                         ::testing::Values(TListRow{"ListView", TNativeKind::ListView},
                                           TListRow{"ListBox", TNativeKind::ListBox}),
                         test_rows::TNameFrom<&TListRow::name>());

// A desktop with a dark palette: the focus frame and both selections turn light, and still
// stand out as much.
TEST(QtDarkLook, LightFocusAndSelectionOnADarkPalette)
{
  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app(argc, argv);
  const QColor night(0x20, 0x20, 0x20);
  QPalette palette(Qt::white, night);
  TQtStyle style;
  style.polish(palette);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    EXPECT_GE(TQtStyle::contrastRatio(palette.color(group, QPalette::Highlight),
                                      palette.color(group, QPalette::HighlightedText)),
              kTextContrast);
  EXPECT_GT(palette.color(QPalette::Active, QPalette::Highlight).lightnessF(), 0.5);
  QWidget dark;
  dark.setPalette(palette);
  EXPECT_GE(TQtStyle::contrastRatio(TQtStyle::focusColor(&dark), night), kFrameContrast);
}
