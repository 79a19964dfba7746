// The top-level window of a screen for tests: see HeadlessForm.h.
#include "platform/headless/HeadlessForm.h"

#include "platform/headless/HeadlessGuiPlatform.h"

using namespace Qt::StringLiterals;

namespace {

// Keeps a window's state in memory and turns what a test does to it into the form's notifications.
// Each change is stored before its handler runs, so the handler reads the new state, and a call
// that changes nothing raises nothing. Construction also hangs two hidden 1 x 1 static texts under
// the form as its live regions, which the form owns.
std::unique_ptr<THeadlessNativeControl>
liveRegion(THeadlessGuiPlatform& platform, TNativeControl& form, const QString& name, int at)
{
  auto region = std::make_unique<THeadlessNativeControl>(platform, TNativeKind::StaticText);
  region->setComponentName(name);
  region->setBounds({at, at, 1, 1});
  region->setVisible(false);
  region->setNativeParent(&form);
  return region;
}

} // namespace

THeadlessForm::THeadlessForm(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::Form),
      fPolite(liveRegion(platform, *this, u"accessibilityPolite"_s, 0)),
      fAssertive(liveRegion(platform, *this, u"accessibilityAssertive"_s, 1))
{}

THeadlessForm::~THeadlessForm() = default;

void THeadlessForm::setVisible(bool visible)
{
  const bool wasVisible = isVisible();
  THeadlessNativeControl::setVisible(visible);
  if (wasVisible && !visible && formEvents().onHide)
    formEvents().onHide();
}

void THeadlessForm::setClientSize(const QSize& size)
{
  if (size == bounds().size())
    return;
  setBounds({bounds().topLeft(), size});
  if (formEvents().onResize)
    formEvents().onResize();
}

TNativeControl* THeadlessForm::focusedControl() const
{
  TNativeControl* focused = platform().focusedControl();
  // The platform holds one focus for all its windows, so the focused control counts here only when
  // the form above it is this one.
  return formAbove(focused) == this ? focused : nullptr;
}

void THeadlessForm::activateByUser()
{
  if (std::exchange(fActive, true))
    return;
  if (formEvents().onActivate)
    formEvents().onActivate();
}

void THeadlessForm::deactivateByUser()
{
  if (!std::exchange(fActive, false))
    return;
  // The keys held in this window are released elsewhere, unseen.
  platform().modifierTracker().forgetAll();
  // Raised after the held keys are forgotten, so the handler does not find a modifier still held.
  if (formEvents().onDeactivate)
    formEvents().onDeactivate();
}

std::vector<TNativeControl*> THeadlessForm::childrenOf(const TNativeControl& control) const
{
  const auto& children = static_cast<const THeadlessNativeControl&>(control).children();
  // The cast relies on the control being a headless one; the caller gets its own copy of the child
  // list.
  return {children.begin(), children.end()};
}
