// Panels on Qt's native controls on a real X server (Xvfb), with a D-Bus session and an
// AT-SPI session the suite starts itself: a caption read by a screen reader (pyatspi) as a
// grouping with its name and no event, and a screenshot of nested transparent panels, saved
// in the build folder, where the parent's colour shows through both; and a scroll box whose
// placement shows its real bar; and an image control showing an embedded card picture, whose
// screenshot is saved in the build folder for review.
#include "core/NamedColors.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/forms/ScrollBox.h"
#include "cross_controls/leaves/Image.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessPicture.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtScrollBox.h"
#include "tests/cross_controls/forms/FormDesktopSuite.h"
#include "tests/platform/AtSpiReader.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The headless platform (its virtual clock and recorders) with Qt's native controls.
class TQtControlsPlatform : public THeadlessGuiPlatform {
public:
  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    return createQtNativeControl(kind, speechOutput());
  }
};

// The same with Qt's pictures, which Qt's image control draws: the picture store decodes the
// embedded cards with them.
class TQtPicturesForTests : public THeadlessPictureLibrary {
public:
  std::unique_ptr<TNativePicture>
  decode(const QByteArray& bytes, TPictureFormat format, int maxSide, QString& error) override
  {
    return fQt.decode(bytes, format, maxSide, error);
  }
  std::unique_ptr<TNativePicture> blank(QSize size, bool transparentBlack) override
  {
    return fQt.blank(size, transparentBlack);
  }

private:
  TQtPictureLibrary fQt;
};

class TQtPicturesPlatform : public TQtControlsPlatform {
public:
  THeadlessPictureLibrary& pictures() override { return fQtPictures; }

private:
  TQtPicturesForTests fQtPictures;
};

class PanelDesktop : public TFormDesktopSuite<TQtPicturesPlatform> {
protected:
  static inline const QString kAppName = u"vynd-panel-desktop-test"_s;

  static void SetUpTestSuite() { startDesktop(kAppName); }
  void SetUp() override
  {
    TAtSpiSuite::SetUp();
    if (HasFatalFailure())
      return;
    makeForm(u"Test window"_s, 200, 100);
  }

  static TPanel& addPanel(TContainer& to, const QString& name, const TPanelPlace& place)
  {
    return *static_cast<TPanel*>(to.AddControl(std::make_unique<TPanel>(&to, name, place)));
  }
};

TEST_F(PanelDesktop, CaptionIsReadAsANamedGroupingWithoutAnEvent)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  TPanel& players = addPanel(*root, u"players"_s, {false, true, 10, 10, 100, 50});
  ASSERT_TRUE(showActive(false));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  // 1. A marker, the caption, a marker: nothing between them.
  form->setAccName(u"Start"_s, true);
  ASSERT_TRUE(reader.waitFor(u"event name frame 'Start'"_s));
  players.SetCaption(u"Players"_s);
  form->setAccName(u"Done"_s, true);
  const auto events = reader.waitFor(u"event name frame 'Done'"_s);
  ASSERT_TRUE(events);
  EXPECT_EQ(events->join(u'\n').toStdString(), "");
  // 2. What a screen reader finds.
  reader.send("dump");
  ASSERT_TRUE(reader.waitFor(u"tree"_s));
  const auto tree = reader.waitFor(u"end"_s);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->join(u'\n').toStdString(),
            "frame name='Done' description='' [enabled focusable focused showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled showing visible]\n"
            "    panel name='Players' description='' [enabled showing visible]");
}

TEST_F(PanelDesktop, NestedTransparentPanelsShowTheirParentsColourOnTheScreenshot)
{
  root->SetbackgroundColor(ColorFromName(u"red"_s));
  TPanel& outer = addPanel(*root, u"outer"_s, {true, true, 10, 10, 150, 80});
  TPanel& inner = addPanel(outer, u"inner"_s, {true, true, 10, 10, 100, 50});
  inner.SetbackgroundColor(ColorFromName(u"navy"_s)); // not painted: the parent shows through
  TPanel& solid = addPanel(inner, u"solid"_s, {false, true, 60, 10, 30, 30});
  solid.SetbackgroundColor(ColorFromName(u"navy"_s));
  ASSERT_TRUE(showActive(false));
  const QImage shot = static_cast<TQtNativeControl&>(*form).widget()->grab().toImage();
  const QString path = u"" VYND_BINARY_DIR "/nested_transparent_panels.png"_s;
  ASSERT_TRUE(shot.save(path)) << path.toStdString();
  const auto rgb = [](TColor color) {
    const TNativeColor native = NamedColorValue(color);
    return qRgb(int(native & 0xFF), int((native >> 8) & 0xFF), int((native >> 16) & 0xFF));
  };
  EXPECT_EQ(shot.pixel(30, 30), rgb(ColorFromName(u"red"_s))) << "through both transparent panels";
  EXPECT_EQ(shot.pixel(95, 45), rgb(ColorFromName(u"navy"_s))) << "the opaque panel inside them";
}

TEST_F(PanelDesktop, ScrollBoxKeepsItsChildrenInItsContentAndShowsASixteenPixelBar)
{
  auto& box = *static_cast<TScrollBox*>(root->AddControl(std::make_unique<TScrollBox>(root.get(), u"box"_s)));
  box.setSize(100, 60);
  box.SetFlexDirection(TFlexDirection::Column);
  TPanel* last = nullptr;
  for (const QString& name : {u"a"_s, u"b"_s, u"c"_s}) {
    last = &addPanel(box, name, {});
    last->setSize(50, 30); // the third reaches below the box
  }
  ASSERT_TRUE(showActive(false));
  root->Realign();
  auto& native = static_cast<TQtScrollBox&>(*box.Obj());
  QScrollBar* bar = native.area().verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->width(), TScrollBox::kVertScrollBarSize);
  EXPECT_EQ(box.Padding(TEdge::Right), 17);
  auto* lastWidget = static_cast<TQtNativeControl&>(*last->Obj()).widget();
  EXPECT_EQ(lastWidget->parentWidget(), native.childArea());
  EXPECT_EQ(lastWidget->geometry(), QRect(1, 61, 50, 30));
  box.ScrollInView(last);
  EXPECT_GT(bar->value(), 0);
}

TEST_F(PanelDesktop, AnImageShowsTheEmbeddedPortQueenOfHearts)
{
  TImageManager store;
  TBitMapImage* card = store.pGetItems(u"cards/port/12h.png"_s);
  ASSERT_EQ(card->Width(), 72);
  auto& image = *static_cast<TImage*>(root->AddControl(std::make_unique<TImage>(root.get(), u"card"_s)));
  image.setSize(card->Width(), card->Height());
  image.SetPicture(card);
  ASSERT_TRUE(showActive(false));
  root->Realign();
  const QImage shot = static_cast<TQtNativeControl&>(*form).widget()->grab().toImage();
  const QString path = u"" VYND_BINARY_DIR "/image_cards_port_12h.png"_s;
  ASSERT_TRUE(shot.save(path)) << path.toStdString();
  // The white face and the red ink of the index are on the screen where the card lies.
  int red = 0;
  int white = 0;
  for (int y = 0; y < card->Height(); ++y)
    for (int x = 0; x < card->Width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      red += qRed(p) > 150 && qGreen(p) < 60 && qBlue(p) < 60 ? 1 : 0;
      white += qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240 ? 1 : 0;
    }
  EXPECT_GT(red, 300);
  EXPECT_GT(white, 2000);
}

} // namespace
