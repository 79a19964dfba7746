// TStatusAnnouncer: the status bar, the kept status text, the speech and the announce items of
// a screen in a dialog window. See StatusAnnouncer.h.
#include "screens/dialogs/StatusAnnouncer.h"

#include "appcore/CoreGlobals.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/Speech.h"
#include "screens/dialogs/DialogForm.h"
#include "screens/gui/GuiInterf.h"

namespace {

TMouseButton mouseButton(TNativeMouseButton aButton)
{
  switch (aButton) {
  case TNativeMouseButton::Right: return TMouseButton::mbRight;
  case TNativeMouseButton::Middle: return TMouseButton::mbMiddle;
  // Left shares the final return, so a value outside the three named ones also comes out as left.
  case TNativeMouseButton::Left: break;
  }
  return TMouseButton::mbLeft;
}

} // namespace

TStatusAnnouncer::TLifetime TStatusAnnouncer::SplitLifetime(qint32 aLifetime)
{
  // Made unsigned before the shift, so a delay of 32768 or more, which makes the packed number
  // negative, brings in no sign bits. For example 32771000 is 500 * 65536 + 3000: shown 3000 ms,
  // delay 500 ms.
  const quint32 packed = quint32(aLifetime);
  return TLifetime{packed & kShownMask, packed >> kDelayShift};
}

TDialogForm* TStatusAnnouncer::Form() const
{
  return dynamic_cast<TDialogForm*>(fScreen.ScreenForm());
}

QString TStatusAnnouncer::StatusText() const
{
  const TDialogForm* form = Form();
  return form ? form->StatusText() : QString();
}

void TStatusAnnouncer::SetStatusText(const QString& aText) const
{
  TDialogForm* form = Form();
  if (!form)
    return;
  form->SetStatusText(aText);
  // The bar's visibility is set before the menu's, because the menu's condition below reads it
  // back from the form.
  form->SetStatusBarVisible(!aText.trimmed().isEmpty());
  if (TMenuItemList* menu = fScreen.AnnounceMenu())
    menu->SetVisible(form->StatusBarVisible() || menu->Count() > 1);
}

void TStatusAnnouncer::SaveStatus()
{
  // A second announcement may come while the first still covers the status text. Saving again
  // would keep the first announcement as the text to restore.
  if (fStatusSaved)
    return;
  fSavedStatus = StatusText();
  fStatusSaved = true;
}

std::optional<QString> TStatusAnnouncer::TakeSaved()
{
  if (!fStatusSaved)
    return std::nullopt;
  QString text = std::move(fSavedStatus);
  // Clears the flag and gives the moved-from string a definite empty value, so the next SaveStatus
  // can store again.
  ForgetSaved();
  return text;
}

void TStatusAnnouncer::ForgetSaved()
{
  fSavedStatus.clear();
  fStatusSaved = false;
}

std::optional<QString> TStatusAnnouncer::Saved() const
{
  if (!fStatusSaved)
    return std::nullopt;
  return fSavedStatus;
}

void TStatusAnnouncer::SetSaved(const QString& aText)
{
  fSavedStatus = aText;
  fStatusSaved = true;
}

void TStatusAnnouncer::Speak(const QString& aText, bool aInterrupt, quint32 aDelay) const
{
  if (fScreen.Deactivated())
    return;
  if (auto* speech = dynamic_cast<TSpeech*>(GlobalSpeech)) {
    // Cancel runs whatever aInterrupt says and must come before Text, or it would hit the new
    // phrase.
    speech->Cancel();
    speech->Text(aText, aInterrupt, qint32(aDelay));
  }
}

void TStatusAnnouncer::BindStatusBarMouse() const
{
  TDialogForm* form = Form();
  if (!form)
    return;
  // The window keeps these handlers and may outlive the screen. They therefore hold a live
  // reference to the screen and nothing of this announcer, and do nothing once the screen is gone.
  const TLiveRef<TGuiInterf> self(&fScreen);
  form->SetStatusBarMouseEvents(
      [self](TNativeMouseButton aButton, TShiftState aShift, int aX, int aY) {
        if (TGuiInterf* screen = self.get())
          screen->StatusBarMouseDown(screen, mouseButton(aButton), aShift, aX, aY);
      },
      [self](TNativeMouseButton aButton, TShiftState aShift, int aX, int aY) {
        if (TGuiInterf* screen = self.get())
          screen->StatusBarMouseUp(screen, mouseButton(aButton), aShift, aX, aY);
      });
}

void TStatusAnnouncer::UnbindStatusBarMouse() const
{
  if (TDialogForm* form = Form())
    form->SetStatusBarMouseEvents(nullptr, nullptr);
}

TMenuItem* TStatusAnnouncer::AddAnnounceItem(const QString& aName,
                                             const QString& aShortCut,
                                             std::function<void(TGuiInterf&)> aAction) const
{
  TMenuItemList* menu = fScreen.AnnounceMenu();
  if (!menu)
    return nullptr;
  // Without a menu the function has already returned and aAction is dropped. Otherwise the item's
  // click handler owns the action and checks that the screen still lives before running it.
  TMenuItem* item = menu->addItem(aName, aShortCut, true, false);
  const TLiveRef<TGuiInterf> self(&fScreen);
  item->ProgramClick = TConfigNotifyEvent([self, action = std::move(aAction)](TObject*) {
    if (TGuiInterf* screen = self.get())
      action(*screen);
  });
  return item;
}
