// The Qt host window and scroll box under the offscreen platform: what a grab of the window
// shows (the parent's colour through a transparent host window, the own colour, the paint
// hook over the background), the kept pixmap's life, the inset as contents margins, the focus
// that follows the tab stop, the flags passed down the widget tree, and the scroll box's
// content widget, bar and scrolling into view.
#include "platform/qt/QtHostWindow.h"
#include "core/NamedColors.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtScrollBox.h"
#include "tests/platform/HostWindowTree.h"
#include "tests/platform/NotificationLog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The lowest byte holds red and the third byte blue, the reverse of QRgb, so a pixel read from a
// QImage can't be compared with these directly; rgb() below converts them first.
constexpr quint32 kRed = 0x0000FF; // 0x00BBGGRR
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kGreen = 0x00FF00;

// The window classes are built through the same factory the program uses, and each test owns its
// controls as locals. They are destroyed in reverse order of declaration, children before parents,
// and all before the fixture's speech and app.
struct QtHostWindow : testing::Test {
  // Goes through the factory, sets the native parent, then hands the control over as T. Without a
  // parent the control stays a top-level one. The caller must name a T that the factory really
  // makes for the kind, because the cast isn't checked at run time.
  template <class T> std::unique_ptr<T> make(TNativeKind kind, TNativeControl* parent = nullptr)
  {
    std::unique_ptr<TNativeControl> control = createQtNativeControl(kind, speech);
    control->setNativeParent(parent);
    return std::unique_ptr<T>(static_cast<T*>(control.release()));
  }
  static QRgb rgb(quint32 native)
  {
    // kBlue, 0xFF0000, gives 0, 0 and 255 from its three shifts, which qRgb packs as opaque blue.
    return qRgb(int(native & 0xFF), int((native >> 8) & 0xFF), int((native >> 16) & 0xFF));
  }

  // QApplication takes argc by reference and keeps using argv, so these three must be declared
  // before app and outlive it.
  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  // Qt allows no widget before its application object exists, so app must be built before a test
  // makes its first control.
  QApplication app{argc, argv};
  THeadlessSpeechOutput speech;
};

TEST_F(QtHostWindow, TransparentChildShowsItsParentsColourAndTheHookPaintsOverTheBackground)
{
  auto form = make<TQtNativeControl>(TNativeKind::Form);
  form->setBounds(QRect(0, 0, 200, 100));
  auto outer = make<TQtHostWindow>(TNativeKind::Layout, form.get());
  // A layout shows its parent's background unless told otherwise: glass below leaves this flag
  // alone, and its blue is not painted.
  outer->setShowsParentBackground(false);
  outer->setBackgroundColor(kRed);
  outer->setBounds(QRect(0, 0, 200, 100));
  auto glass = make<TQtHostWindow>(TNativeKind::Layout, outer.get());
  glass->setBackgroundColor(kBlue); // not painted: the parent shows through
  glass->setBounds(QRect(10, 10, 80, 80));
  auto solid = make<TQtHostWindow>(TNativeKind::Layout, outer.get());
  solid->setShowsParentBackground(false);
  solid->setBackgroundColor(kBlue);
  solid->setBounds(QRect(110, 10, 80, 80));
  // The hook draws in the window's own coordinates: its square covers 110 to 119 by 10 to 19 in
  // the form, so 112,12 falls on it and 150,50 on plain background.
  solid->onPaint = [](TNativeCanvas& canvas, const QRect&) { canvas.fillRect(QRect(0, 0, 10, 10), kGreen); };
  form->setVisible(true);
  const QImage shot = form->widget()->grab().toImage();
  EXPECT_EQ(shot.pixel(50, 50), rgb(kRed)) << "the transparent window shows its parent";
  EXPECT_EQ(shot.pixel(150, 50), rgb(kBlue));
  EXPECT_EQ(shot.pixel(112, 12), rgb(kGreen)) << "the hook paints after the background";
}

// An animation's carrier: its picture stretched over it, the parent showing through the
// picture's transparent black.
TEST_F(QtHostWindow, APictureStretchedOverATransparentWindowShowsTheParentThroughItsBlack)
{
  auto form = make<TQtNativeControl>(TNativeKind::Form);
  form->setBounds(QRect(0, 0, 200, 100));
  auto outer = make<TQtHostWindow>(TNativeKind::Layout, form.get());
  outer->setShowsParentBackground(false);
  outer->setBackgroundColor(kRed);
  outer->setBounds(QRect(0, 0, 200, 100));
  auto glass = make<TQtHostWindow>(TNativeKind::Layout, outer.get());
  glass->setBounds(QRect(10, 10, 80, 80));
  TQtPictureLibrary pictures;
  // Two pixels stretched over 80 columns give 40 each: the green one fills form columns 10 to 49,
  // the untouched one 50 to 89. The samples at 20 and 80 lie well away from the seam.
  const std::unique_ptr<TNativePicture> picture = pictures.blank(QSize(2, 1), true);
  picture->canvas().setPixel(QPoint(0, 0), kGreen);
  // The picture is captured by reference, so the window may paint only while it lives; the grab
  // below does.
  glass->onPaint = [&](TNativeCanvas& canvas, const QRect& client) { canvas.stretchPicture(*picture, client); };
  form->setVisible(true);
  const QImage shot = form->widget()->grab().toImage();
  EXPECT_EQ(shot.pixel(20, 50), rgb(kGreen)) << "the picture's left half";
  EXPECT_EQ(shot.pixel(80, 50), rgb(kRed)) << "its black right half lets the parent show";
}

TEST_F(QtHostWindow, KeptPixmapIsClientSizedAndFreedOnResize)
{
  auto window = make<TQtHostWindow>(TNativeKind::Layout);
  window->setBounds(QRect(0, 0, 60, 40));
  // Grabbing makes the window paint at once, without being shown, and painting is when a buffer
  // could be kept.
  window->widget()->grab();
  EXPECT_FALSE(window->hasKeptBuffer()) << "KeepBuffer is off";
  window->setKeepBuffer(true);
  window->widget()->grab();
  EXPECT_EQ(window->keptBufferSize(), QSize(60, 40));
  // No paint follows before the check, so it is the resize itself that drops the buffer, not the
  // next painting.
  window->setBounds(QRect(0, 0, 70, 40));
  EXPECT_FALSE(window->hasKeptBuffer());
}

TEST_F(QtHostWindow, InsetBecomesContentsMarginsAndTabStopDecidesTheFocus)
{
  auto form = make<TQtNativeControl>(TNativeKind::Form);
  form->setBounds(QRect(0, 0, 200, 100));
  auto window = make<TQtHostWindow>(TNativeKind::Layout, form.get());
  window->setBounds(QRect(0, 0, 100, 50));
  window->setInset(4);
  // The inset comes off each side: 100 - 2 * 4 = 92 wide and 42 high, starting at 4,4.
  EXPECT_EQ(window->widget()->contentsRect(), QRect(4, 4, 92, 42));
  EXPECT_EQ(static_cast<TNativeControl&>(*window).inset(), 4);
  // A control in a hidden form can't take the focus either, so the form is shown first; the
  // refusal below then comes from the missing tab stop alone.
  form->setVisible(true);
  EXPECT_FALSE(window->canFocus());
  EXPECT_EQ(window->widget()->focusPolicy(), Qt::NoFocus);
  window->setTabStop(true);
  EXPECT_TRUE(window->canFocus());
}

TEST_F(QtHostWindow, ReportsKeysAndTheMouseThroughTheSeam)
{
  auto window = make<TQtHostWindow>(TNativeKind::Layout);
  window->setComponentName(QStringLiteral("board"));
  TNotificationLog log;
  log.watch(*window);
  // Events sent straight to the widget are handled before sendEvent returns, so the window needs
  // neither the focus nor to be shown, and the log keeps the sending order.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(window->widget(), &press);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 65, 0, 0, QStringLiteral(" "));
  QApplication::sendEvent(window->widget(), &down);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 65, 0, 0, QStringLiteral(" "));
  QApplication::sendEvent(window->widget(), &up);
  // Key codes are logged in hexadecimal, so 20 is Space. The character line ends in two blanks,
  // the separator and the typed space itself; the release types nothing.
  EXPECT_EQ(log.text().toStdString(), "board mouse-down left 3,4 left\nboard down 20\nboard press  \nboard up 20");
}

TEST_F(QtHostWindow, BufferedChildrensOffReachesEveryDescendantThatTakesIt)
{
  // The tree takes the factory as a parameter, so its steps and expected text, kept in the shared
  // header, don't depend on the Qt backend.
  THostWindowTree tree([&](TNativeKind kind) { return createQtNativeControl(kind, speech); });
  EXPECT_EQ(runBufferedChildrensSteps(tree).toStdString(), expectedBufferedChildrensSteps().toStdString());
}

TEST_F(QtHostWindow, ScrollBoxKeepsChildrenInItsContentShowsASetBarAndScrollsInView)
{
  auto form = make<TQtNativeControl>(TNativeKind::Form);
  form->setBounds(QRect(0, 0, 200, 200));
  auto box = make<TQtScrollBox>(TNativeKind::ScrollBox, form.get());
  box->setBounds(QRect(0, 0, 100, 100));
  auto near = make<TQtNativeControl>(TNativeKind::Button, box.get());
  near->setBounds(QRect(1, 1, 50, 20));
  auto far = make<TQtNativeControl>(TNativeKind::Button, box.get());
  far->setBounds(QRect(1, 300, 50, 20));
  EXPECT_EQ(far->nativeParent(), box.get());
  // The two trees differ here: the native parent is the box, while the Qt parent is the content
  // widget that scrolls inside it. Bounds are relative to that content.
  EXPECT_EQ(far->widget()->parentWidget(), box->childArea());
  EXPECT_EQ(far->bounds(), QRect(1, 300, 50, 20));
  form->setVisible(true);
  // Shown first, then sized, as the scroll box's placement does on a shown screen.
  box->setVertScrollBarVisible(true);
  box->setVertScrollBarSize(16);
  QScrollBar* bar = box->area().verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->width(), 16);
  EXPECT_EQ(box->vertScrollBarSize(), 16);
  // The far button starts at 300 and is 20 high, hence 320.
  EXPECT_EQ(box->childArea()->height(), 320) << "the content reaches the farthest child";
  // The box is only 100 high, so at bar position 0 the button at 300 is out of sight and the bar
  // has to move.
  box->scrollInView(*far);
  EXPECT_GT(bar->value(), 0);
  // Freed with its children still in place: they leave it first.
  box.reset();
  // A QWidget deletes its child widgets with itself. Had the box not let go of the button first,
  // far would own a widget already deleted.
  EXPECT_EQ(far->nativeParent(), nullptr);
  EXPECT_EQ(far->widget()->parentWidget(), nullptr);
}

TEST_F(QtHostWindow, ScrollBoxDefaultColourPaintsNothingOfItsOwn)
{
  auto box = make<TQtScrollBox>(TNativeKind::ScrollBox);
  EXPECT_EQ(box->backgroundColor(), kDefaultControlColor);
  EXPECT_FALSE(box->vertScrollBarVisible());
  EXPECT_FALSE(box->horzScrollBarVisible());
  EXPECT_TRUE(box->autoScroll());
  // With a colour of its own the box has Qt fill the viewport before anything else is drawn there.
  box->setBackgroundColor(kBlue);
  EXPECT_TRUE(box->area().viewport()->autoFillBackground());
}

TEST_F(QtHostWindow, ScrollBoxWithoutAutomaticScrollingKeepsItsContentAtTheViewportsSize)
{
  auto box = make<TQtScrollBox>(TNativeKind::ScrollBox);
  box->setBounds(QRect(0, 0, 100, 100));
  auto far = make<TQtNativeControl>(TNativeKind::Button, box.get());
  far->setBounds(QRect(1, 300, 50, 20));
  box->widget()->grab(); // lays the area out
  // Height follows the button's lower edge, 300 + 20; its right edge at 51 is short of the
  // viewport, so the width stays 100.
  EXPECT_EQ(box->childArea()->size(), QSize(100, 320));
  box->setAutoScroll(false);
  // The content shrinks within the call, without another layout pass, and the button at 300 now
  // lies beyond its lower edge.
  EXPECT_EQ(box->childArea()->size(), QSize(100, 100));
}

} // namespace
