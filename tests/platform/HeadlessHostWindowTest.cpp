// The headless host window and scroll box: the flags passed down the native tree, the kept
// buffer's life, what a paint draws, the focus that follows the tab stop, the inset and the
// scroll box's state.
#include "platform/headless/HeadlessHostWindow.h"
#include "core/NamedColors.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/platform/HostWindowTree.h"

#include <gtest/gtest.h>

namespace {

// Each test makes controls through one headless platform, drives them directly, and then reads
// back the state they keep or the lines a paint returns. make() creates a control, attaches it to
// its parent and hands it over as the concrete headless type. Parents are passed as raw pointers,
// so a test declares the parent first: locals go in reverse order, children before parents. The
// platform belongs to the fixture and outlives the controls.
struct HeadlessHostWindow : testing::Test {
  template <class T> std::unique_ptr<T> make(TNativeKind kind, TNativeControl* parent = nullptr)
  {
    std::unique_ptr<TNativeControl> control = platform.createNativeControl(kind);
    control->setNativeParent(parent);
    // The cast is unchecked, so T must be the class the platform makes for that kind, such as
    // THeadlessScrollBox for ScrollBox.
    return std::unique_ptr<T>(static_cast<T*>(control.release()));
  }

  THeadlessGuiPlatform platform;
};

TEST_F(HeadlessHostWindow, BufferedChildrensOffReachesEveryDescendantThatTakesIt)
{
  THostWindowTree tree([&](TNativeKind kind) { return platform.createNativeControl(kind); });
  EXPECT_EQ(runBufferedChildrensSteps(tree).toStdString(), expectedBufferedChildrensSteps().toStdString());
}

TEST_F(HeadlessHostWindow, KeptBufferIsClientSizedAndFreedBySizeAndTransparentMove)
{
  auto window = make<THeadlessHostWindow>(TNativeKind::Layout);
  window->setBounds(QRect(0, 0, 100, 50));
  window->paint();
  EXPECT_FALSE(window->hasKeptBuffer()) << "KeepBuffer is off";
  window->setKeepBuffer(true);
  window->paint();
  EXPECT_EQ(window->keptBufferSize(), QSize(100, 50));
  // Only the position changes here, from 0,0 to 5,5, while the window still shows its parent.
  window->setBounds(QRect(5, 5, 100, 50));
  EXPECT_FALSE(window->hasKeptBuffer()) << "moved while the parent shows through";
  window->setShowsParentBackground(false);
  // Rebuilds the buffer the move has just freed; without it the next move would have nothing to
  // keep.
  window->paint();
  window->setBounds(QRect(9, 9, 100, 50));
  EXPECT_TRUE(window->hasKeptBuffer()) << "an opaque window keeps it over a move";
  window->setBounds(QRect(9, 9, 120, 50));
  EXPECT_FALSE(window->hasKeptBuffer()) << "freed by the size change";
  // Gives setKeepBuffer(false) a buffer to free; otherwise the last check would hold by itself.
  window->paint();
  window->setKeepBuffer(false);
  EXPECT_FALSE(window->hasKeptBuffer());
}

TEST_F(HeadlessHostWindow, PaintsItsColourUnlessTransparentThenTheHook)
{
  auto window = make<THeadlessHostWindow>(TNativeKind::Layout);
  window->setBounds(QRect(3, 4, 100, 50));
  window->onPaint = [](TNativeCanvas& canvas, const QRect& client) {
    // The client rectangle starts at 0,0 although the window stands at 3,4, so the text lands at
    // 2,2.
    canvas.drawText(client.adjusted(2, 2, 0, 0), QStringLiteral("Score"), 0x0000FF);
  };
  EXPECT_EQ(window->paint().join(u'\n').toStdString(), "text 2,2 Score #0000ff") << "shows its parent at first";
  window->setShowsParentBackground(false);
  window->setBackgroundColor(0xFF0000);
  EXPECT_EQ(window->paint().join(u'\n').toStdString(), "fill 0,0 100x50 #ff0000\ntext 2,2 Score #0000ff");
  // paint() ran twice by now, so this count is not of paint() calls.
  EXPECT_EQ(window->repaints(), 1);
}

TEST_F(HeadlessHostWindow, StartsWithDefaultColourNoTabStopAndReportsItsInset)
{
  auto form = make<THeadlessNativeControl>(TNativeKind::Form);
  // A control under a hidden form cannot take the focus, whatever its tab stop says.
  form->setVisible(true);
  auto window = make<THeadlessHostWindow>(TNativeKind::Layout, form.get());
  EXPECT_EQ(window->backgroundColor(), kDefaultControlColor);
  EXPECT_TRUE(window->bufferedChildrens());
  EXPECT_TRUE(window->parentBufferedChildrens());
  window->setFocus();
  EXPECT_FALSE(window->hasFocus()) << "tab stop off";
  window->setTabStop(true);
  window->setFocus();
  EXPECT_TRUE(window->hasFocus());
  window->setInset(6);
  const TNativeControl& native = *window;
  EXPECT_EQ(native.inset(), 6);
  // The inset stays with the window it was set on and does not reach the parent.
  EXPECT_EQ(form->inset(), 0);
}

TEST_F(HeadlessHostWindow, ScrollBoxStartsWithHiddenBarsAndRecordsScrollsInView)
{
  auto box = make<THeadlessScrollBox>(TNativeKind::ScrollBox);
  auto child = make<THeadlessNativeControl>(TNativeKind::Button, box.get());
  child->setComponentName(QStringLiteral("far"));
  INativeScrollBox& view = *scrollBoxOf(box.get());
  EXPECT_FALSE(view.vertScrollBarVisible());
  EXPECT_FALSE(view.horzScrollBarVisible());
  EXPECT_TRUE(view.autoScroll());
  EXPECT_FALSE(box->tabStop());
  view.scrollInView(*child);
  // The record names the child by its component name, which is why the button was given one.
  EXPECT_EQ(box->scrolls().join(u' ').toStdString(), "far repaint");
  EXPECT_EQ(hostWindowOf(box.get()), nullptr);
}

} // namespace
