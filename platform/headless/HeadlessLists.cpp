// The list kinds for tests: see HeadlessLists.h.
#include "platform/headless/HeadlessLists.h"

#include "platform/VirtualKeys.h"

#include <algorithm>

namespace {

// One notification a state change raises, in the order NativeLists.h defines.
struct TRowNotice {
  enum class TKind : quint8 { Deselect, Select, Check, Focus } Kind;
  int Row;
};

// userKey computes the letter as 'a' plus the key's distance from kVkA, which is meaningful only
// for keys that pass this range check.
bool isLetterKey(quint16 key)
{
  return key >= kVkA && key <= kVkZ;
}

} // namespace

// --- The list view ---

THeadlessListView::THeadlessListView(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::ListView)
{}

// Methods that call handlers hold their own copy of the shared flag, so they can still read it
// after the control is gone.
THeadlessListView::~THeadlessListView()
{
  *fAlive = false;
}

template <class H, class... A> bool THeadlessListView::raise(const H& handler, A... args)
{
  const std::shared_ptr<bool> alive = fAlive;
  if (handler) {
    // The copy keeps the running function alive if it replaces its own handler or frees the
    // control that holds it.
    const H run = handler;
    run(args...);
  }
  return *alive;
}

// Works by comparing snapshots, so a change that ends where it began raises nothing, and callers
// may clear every flag before setting one. Moving the selection and focus from row 2 to row 5
// gives Deselect 2, Select 5, Focus 5, in that order.
template <class F> void THeadlessListView::stateChange(F&& change)
{
  const std::vector<TRow> before = fRows;
  const int focusedBefore = fFocused;
  change();
  // 1. What changed, from the states before and after.
  std::vector<TRowNotice> notices;
  const int rows = int(std::min(before.size(), fRows.size()));
  for (int row = 0; row < rows; ++row)
    if (before[row].Selected && !fRows[row].Selected)
      notices.push_back({TRowNotice::TKind::Deselect, row});
  for (int row = 0; row < rows; ++row)
    if (!before[row].Selected && fRows[row].Selected)
      notices.push_back({TRowNotice::TKind::Select, row});
  for (int row = 0; row < rows; ++row)
    if (before[row].Checked != fRows[row].Checked)
      notices.push_back({TRowNotice::TKind::Check, row});
  // Losing the focused row (-1) raises no notice, as there is no row to name.
  if (fFocused != focusedBefore && fFocused >= 0)
    notices.push_back({TRowNotice::TKind::Focus, fFocused});
  // 2. Raised in turn; a handler may change the rows or free the control.
  for (const TRowNotice& notice : notices) {
    // The notices were collected before any handler ran; if one deleted rows, those now past the
    // end are dropped.
    if (notice.Row >= rowCount())
      continue;
    // Every notice raises onRowState first, and a focus change raises nothing more. Once raise
    // returns false no member may be touched, hence the immediate returns.
    if (!raise(listEvents().onRowState, notice.Row))
      return;
    switch (notice.Kind) {
    case TRowNotice::TKind::Deselect:
    case TRowNotice::TKind::Select:
      if (!raise(listEvents().onRowSelect, notice.Row, notice.Kind == TRowNotice::TKind::Select))
        return;
      break;
    case TRowNotice::TKind::Check:
      if (!raise(listEvents().onRowCheck, notice.Row))
        return;
      break;
    case TRowNotice::TKind::Focus: break;
    }
  }
}

int THeadlessListView::addColumn(const QString& caption)
{
  fColumns.push_back({caption, 0});
  return columnCount() - 1;
}

// Takes 0 to rowCount(), the latter appending. The focus stays with its row: with row 2 focused,
// inserting at 2 makes it row 3. No notification is raised.
void THeadlessListView::insertRow(int row, const QStringList& cells)
{
  fRows.insert(fRows.begin() + row, TRow{cells});
  if (fFocused >= row)
    ++fFocused;
}

void THeadlessListView::deleteRow(int row)
{
  fRows.erase(fRows.begin() + row);
  // Deleting the focused row leaves no row focused rather than passing the focus to a neighbour.
  if (fFocused == row)
    fFocused = -1;
  else if (fFocused > row)
    --fFocused;
}

void THeadlessListView::clear()
{
  fRows.clear();
  fFocused = -1;
}

void THeadlessListView::setMultiSelect(bool multi)
{
  fMulti = multi;
  if (multi)
    return;
  // One selected row at most from now on: the first keeps it.
  stateChange([this] {
    // Read before the loop starts changing flags. With rows 1 and 3 selected, row 1 stays and only
    // row 3 is reported as deselected.
    const int first = selectedIndex();
    for (int row = 0; row < rowCount(); ++row)
      fRows[row].Selected = row == first;
  });
}

// Turning the boxes off clears the checks directly, not through stateChange, so no onRowCheck is
// raised.
void THeadlessListView::setCheckBoxes(bool on)
{
  fCheckBoxes = on;
  if (!on)
    for (TRow& row : fRows)
      row.Checked = false;
}

// Leaves the focused row alone, unlike setSelectedIndex, which moves it along with the selection.
void THeadlessListView::setSelected(int row, bool selected)
{
  stateChange([&] {
    if (selected && !fMulti)
      for (TRow& other : fRows)
        other.Selected = false;
    fRows.at(row).Selected = selected;
  });
}

void THeadlessListView::setChecked(int row, bool checked)
{
  stateChange([&] { fRows.at(row).Checked = checked; });
}

int THeadlessListView::selectedIndex() const
{
  const auto found = std::find_if(fRows.begin(), fRows.end(), [](const TRow& row) { return row.Selected; });
  return found == fRows.end() ? -1 : int(found - fRows.begin());
}

void THeadlessListView::setSelectedIndex(int row)
{
  stateChange([&] {
    for (TRow& other : fRows)
      other.Selected = false;
    // An index out of range, such as -1, only clears the selection; the focused row stays.
    if (row >= 0 && row < rowCount()) {
      fRows[row].Selected = true;
      fFocused = row;
    }
  });
}

void THeadlessListView::setFocusedRow(int row)
{
  stateChange([&] { fFocused = row >= 0 && row < rowCount() ? row : -1; });
}

void THeadlessListView::selectAll()
{
  if (!fMulti)
    return;
  stateChange([this] {
    for (TRow& row : fRows)
      row.Selected = true;
  });
}

void THeadlessListView::clearSelection()
{
  stateChange([this] {
    for (TRow& row : fRows)
      row.Selected = false;
  });
}

void THeadlessListView::beginUpdate()
{
  ++fUpdateDepth;
  ++fUpdateCalls;
}

void THeadlessListView::endUpdate()
{
  // Stops at 0, so a surplus endUpdate cannot cancel a later beginUpdate.
  fUpdateDepth = std::max(0, fUpdateDepth - 1);
}

void THeadlessListView::clickRow(int row, TShiftState shift)
{
  const std::shared_ptr<bool> alive = fAlive;
  mouseDown(TNativeMouseButton::Left, kShiftLeft | shift);
  if (!*alive)
    return;
  stateChange([&] {
    // Ctrl toggles only in multiple selection; otherwise it acts as a plain click and the row ends
    // up selected.
    if (fMulti && (shift & kShiftCtrl) != 0) {
      fRows.at(row).Selected = !fRows.at(row).Selected;
    } else {
      for (TRow& other : fRows)
        other.Selected = false;
      fRows.at(row).Selected = true;
    }
    fFocused = row;
  });
  // stateChange returns nothing, so the flag tells whether one of its handlers freed the control.
  if (*alive && raise(events().onClick))
    mouseUp(TNativeMouseButton::Left, shift);
}

void THeadlessListView::clickCheckBox(int row)
{
  const std::shared_ptr<bool> alive = fAlive;
  mouseDown(TNativeMouseButton::Left, kShiftLeft);
  if (!*alive)
    return;
  // Without check boxes the click still runs its full course of mouse-down, click and mouse-up,
  // but no check changes.
  if (fCheckBoxes)
    setChecked(row, !isChecked(row));
  if (*alive && raise(events().onClick))
    mouseUp(TNativeMouseButton::Left, 0);
}

void THeadlessListView::userKey(quint16 key, TShiftState shift)
{
  const std::shared_ptr<bool> alive = fAlive;
  const quint16 left = keyDown(key, shift);
  if (!*alive)
    return;
  if (left == kVkDown || left == kVkUp) {
    // With no focused or selected row this is -1, and in a list with rows both Down (0) and Up
    // (-2, clamped to 0) reach row 0.
    const int from = fFocused < 0 ? selectedIndex() : fFocused;
    const int to = std::clamp(from + (left == kVkDown ? 1 : -1), 0, rowCount() - 1);
    // At either end the clamp gives the same row back, and nothing is set or raised.
    if (rowCount() > 0 && to != from)
      setSelectedIndex(to);
  } else if (left == kVkSpace && fCheckBoxes && fFocused >= 0) {
    setChecked(fFocused, !isChecked(fFocused));
  }
  // Key-up gets the original key, even when key-down consumed it.
  if (*alive)
    keyUp(key, shift);
}

// --- The list box ---

THeadlessListBox::THeadlessListBox(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::ListBox)
{}

THeadlessListBox::~THeadlessListBox()
{
  *fAlive = false;
}

int THeadlessListBox::addItem(const QString& text)
{
  fItems.push_back({text});
  return count() - 1;
}

void THeadlessListBox::deleteItem(int index)
{
  fItems.erase(fItems.begin() + index);
  if (fCurrent == index)
    fCurrent = -1;
  else if (fCurrent > index)
    --fCurrent;
}

void THeadlessListBox::clear()
{
  fItems.clear();
  fCurrent = fAnchor = -1;
}

// With single selection the selected item follows the current one; in the other modes only the
// current item and the anchor move. No click is raised, as this is the program's change.
void THeadlessListBox::setItemIndex(int index)
{
  fCurrent = index >= 0 && index < count() ? index : -1;
  fAnchor = fCurrent;
  if (fSelection == TNativeListSelection::Single)
    for (int k = 0; k < count(); ++k)
      fItems[k].Selected = k == fCurrent;
}

void THeadlessListBox::setSelected(int index, bool selected)
{
  if (fSelection == TNativeListSelection::Single) {
    setItemIndex(selected ? index : -1);
    return;
  }
  fItems.at(index).Selected = selected;
}

void THeadlessListBox::setSelection(TNativeListSelection selection)
{
  fSelection = selection;
  // The current item survives the switch to single selection only if it was selected: with 1 and 4
  // selected and 4 current, 4 remains; with 2 current, nothing does.
  if (selection == TNativeListSelection::Single)
    setItemIndex(fCurrent >= 0 && fItems[fCurrent].Selected ? fCurrent : -1);
}

void THeadlessListBox::selectAll()
{
  if (fSelection == TNativeListSelection::Single)
    return;
  for (TItem& item : fItems)
    item.Selected = true;
}

void THeadlessListBox::clearSelection()
{
  for (TItem& item : fItems)
    item.Selected = false;
}

void THeadlessListBox::beginUpdate()
{
  ++fUpdateDepth;
  ++fUpdateCalls;
}

void THeadlessListBox::endUpdate()
{
  fUpdateDepth = std::max(0, fUpdateDepth - 1);
}

bool THeadlessListBox::raiseClick()
{
  const std::shared_ptr<bool> alive = fAlive;
  if (const auto click = events().onClick)
    click();
  return *alive;
}

// Both ends count and may come in either order: 5 and 2 select items 2 to 5. Everything outside is
// deselected.
void THeadlessListBox::selectRange(int from, int to)
{
  for (int k = 0; k < count(); ++k)
    fItems[k].Selected = k >= std::min(from, to) && k <= std::max(from, to);
}

// The index must name an existing item. Nothing is raised here: clickItem ignores the result and
// clicks regardless, while userKey clicks only on true.
bool THeadlessListBox::moveBy(int index, TShiftState shift, bool click)
{
  std::vector<bool> before;
  for (const TItem& item : fItems)
    before.push_back(item.Selected);
  fCurrent = index;
  switch (fSelection) {
  case TNativeListSelection::Single: selectRange(index, index); break;
  case TNativeListSelection::Multiple:
    // An arrow or letter moves the current item without touching the selection; Space passes click
    // as true to toggle.
    if (click)
      fItems[index].Selected = !fItems[index].Selected;
    break;
  case TNativeListSelection::Extended:
    // Leaves the anchor in place, so successive Shift moves pivot on it: from anchor 2, Shift to 5
    // selects 2 to 5, then Shift to 0 selects 0 to 2. Without an anchor it acts as if Shift were
    // not held.
    if ((shift & kShiftShift) != 0 && fAnchor >= 0) {
      selectRange(fAnchor, index);
      break;
    }
    if (click && (shift & kShiftCtrl) != 0)
      fItems[index].Selected = !fItems[index].Selected;
    else
      selectRange(index, index);
    fAnchor = index;
    break;
  }
  if (fSelection != TNativeListSelection::Extended)
    fAnchor = index;
  for (int k = 0; k < count(); ++k)
    if (before[k] != fItems[k].Selected)
      return true;
  return false;
}

void THeadlessListBox::clickItem(int index, TShiftState shift)
{
  const std::shared_ptr<bool> alive = fAlive;
  mouseDown(TNativeMouseButton::Left, kShiftLeft | shift);
  if (!*alive)
    return;
  moveBy(index, shift, true);
  if (raiseClick())
    mouseUp(TNativeMouseButton::Left, shift);
}

void THeadlessListBox::userKey(quint16 key, TShiftState shift)
{
  const std::shared_ptr<bool> alive = fAlive;
  const quint16 left = keyDown(key, shift);
  if (!*alive)
    return;
  bool changed = false;
  if ((left == kVkDown || left == kVkUp) && count() > 0) {
    const int to = std::clamp(fCurrent + (left == kVkDown ? 1 : -1), 0, count() - 1);
    changed = moveBy(to, shift, false);
  } else if (isLetterKey(left)) {
    // The incremental search: the next item after the current one that starts with it.
    const QChar letter = QChar(u'a' + (left - kVkA));
    // Wraps around and tries the current item last: with four items and item 2 current, the order
    // is 3, 0, 1, 2. With none current it starts at 0, and an empty list never reaches the modulo.
    for (int step = 1; step <= count(); ++step) {
      const int k = (fCurrent + step) % count();
      if (fItems[k].Text.startsWith(letter, Qt::CaseInsensitive)) {
        // Shift is passed as 0, so typing a capital letter does not extend the selection.
        changed = moveBy(k, 0, false);
        break;
      }
    }
  } else if (left == kVkSpace && fSelection == TNativeListSelection::Multiple && fCurrent >= 0) {
    changed = moveBy(fCurrent, 0, true);
  }
  // Moving the current item alone, as an arrow does with multiple selection, raises no click.
  if (changed && !raiseClick())
    return;
  keyUp(key, shift);
}
