// The text kinds for tests: see HeadlessEdits.h.
#include "platform/headless/HeadlessEdits.h"

#include <algorithm>

namespace {

// The first character a Windows edit inserts (those below are control characters).
constexpr char16_t kFirstPrintable = u' ';

} // namespace

THeadlessEdit::THeadlessEdit(THeadlessGuiPlatform& platform) : THeadlessNativeControl(platform, TNativeKind::Edit) {}

void THeadlessEdit::setText(const QString& text)
{
  // Writing the text already held leaves the caret and selection alone and raises nothing, so a
  // handler that writes the same text back does not start the notification again.
  if (text == THeadlessNativeControl::text())
    return;
  THeadlessNativeControl::setText(text);
  fSelStart = 0;
  fSelLength = 0;
  changeByUser();
}

// Selected before the focus moves, as a Windows edit selects before its enter event, whose
// handler may free the edit.
void THeadlessEdit::setFocus()
{
  if (fAutoSelect && canFocus() && !hasFocus())
    selectAll();
  THeadlessNativeControl::setFocus();
}

QChar THeadlessEdit::keyPress(QChar typed)
{
  typed = THeadlessNativeControl::keyPress(typed);
  // A handler swallows a character by turning it into null; it is then neither noted nor inserted.
  if (typed.isNull())
    return typed;
  fReceived += typed;
  QString shown = text();
  // The length once one character replaces the selection: 4 characters with 2 selected give 4 - 2
  // + 1 = 3.
  const qsizetype after = shown.size() - fSelLength + 1;
  // A limit of 0 or less means none. setText does not check the limit, so the text may already be
  // past it: 6 characters with a limit of 4 still let 1 selected character be replaced (6 <= 6),
  // but not a seventh be added.
  const bool fits = fMaxLength <= 0 || after <= fMaxLength || after <= shown.size();
  if (typed.unicode() < kFirstPrintable || fReadOnly || !fits)
    return typed;
  shown.replace(fSelStart, fSelLength, typed);
  THeadlessNativeControl::setText(shown);
  fSelStart += 1;
  fSelLength = 0;
  changeByUser();
  return typed;
}

QString THeadlessEdit::displayText() const
{
  return fPassword ? QString(text().size(), QChar(kPasswordChar)) : text();
}

void THeadlessEdit::setSelectionStart(int start)
{
  fSelStart = std::clamp(start, 0, int(text().size()));
  fSelLength = 0;
}

void THeadlessEdit::setSelectionLength(int length)
{
  // Clamped to what follows the start: 5 characters with the start at 3 leave at most 2. Set the
  // start first, as setting it clears the length.
  fSelLength = std::clamp(length, 0, int(text().size()) - fSelStart);
}

void THeadlessEdit::selectAll()
{
  fSelStart = 0;
  fSelLength = int(text().size());
}

THeadlessComboBox::THeadlessComboBox(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::ComboBox)
{}

QString THeadlessComboBox::text() const
{
  return fIndex < 0 ? QString() : fItems.at(fIndex);
}

int THeadlessComboBox::addItem(const QString& text)
{
  fItems.append(text);
  return int(fItems.size()) - 1;
}

void THeadlessComboBox::deleteItem(int index)
{
  fItems.removeAt(index);
  // Keeps the choice on the same item without a notification: with index 3 chosen, deleting item 1
  // makes it 2, and deleting item 3 leaves none chosen.
  if (index == fIndex)
    fIndex = -1;
  else if (index < fIndex)
    --fIndex;
}

void THeadlessComboBox::clear()
{
  fItems.clear();
  fIndex = -1;
}

void THeadlessComboBox::beginUpdate()
{
  ++fUpdateDepth;
  ++fUpdateCalls;
}

void THeadlessComboBox::endUpdate()
{
  fUpdateDepth = std::max(0, fUpdateDepth - 1);
}

void THeadlessComboBox::chooseByUser(int index)
{
  if (index == fIndex)
    return;
  fIndex = index;
  changeByUser();
}
