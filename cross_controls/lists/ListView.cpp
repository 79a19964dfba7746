// TListView: construction, the rows and their cells, the current row and the native
// notifications, deletion and exchange. The columns are in ListViewColumns.cpp, the script
// class in ListViewScripts.cpp.
//
// Cells of a new row (Add, AddValues, Insert): an array gives one cell per element, any other
// value one cell; every cell is turned into text with each "|" made "\", and the caption (the
// first cell) has each "\" made "|" again. So a "|" survives in the caption and shows as "\"
// in the other cells, and a "\" in the caption shows as "|".
#include "cross_controls/lists/ListView.h"

#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "media/SpeechBridge.h"
#include "platform/NativeLists.h"
#include "scripter/ListError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kBar = u"|"_s;
const QString kBackslash = u"\\"_s;

QStringList cellsOf(const TVariant& aValue)
{
  QStringList cells;
  if (aValue.isArray()) {
    for (const TVariant& item : aValue.items())
      cells.append(varToStr(item).replace(kBar, kBackslash));
  } else {
    cells.append(varToStr(aValue).replace(kBar, kBackslash));
  }
  if (cells.isEmpty())
    cells.append(QString());
  cells[0].replace(kBackslash, kBar);
  return cells;
}

bool stillAlive(const TObject* aObject, quint64 aSerial)
{
  return TObject::liveObject(reinterpret_cast<quintptr>(aObject), aSerial) != nullptr;
}

} // namespace

TListView::TListView(TObject* aOwner, const QString& aName)
    : TLeafControl(aOwner, aName, TNativeKind::ListView, u"TListView"_s, true)
{
  // 3, 4. No current row; single selection, one column without a header (the native list's
  // own start).
  INativeListView& list = NativeListView();
  list.addColumn(QString());
  list.setHeaderVisible(false);
  SetselectMode(TListItemSelectMode::Single);
  // 5. The native notifications.
  INativeListView::TListEvents& events = list.listEvents();
  events.onRowState = [this](int row) { RowStateChanged(row); };
  events.onRowSelect = [this](int row, bool selected) { RowSelected(row, selected); };
  events.onRowCheck = [this](int row) { RowChecked(row); };
  // 6. The first column's node.
  AddColumnNode();
  // 7.
  FinishConstruction();
  Obj()->events().onClick = [this] { ListClick(); };
  // The size comes from the layout and addlistview's limits, never from a measurement.
  SetAutosize(false);
}

TListView::~TListView()
{
  NativeListView().listEvents() = {};
}

INativeListView& TListView::NativeListView() const
{
  return *listViewOf(Obj());
}

void TListView::CheckRow(qint32 aIndex) const
{
  if (aIndex < 0 || aIndex >= Count())
    EListError::IndexError(aIndex);
}

qint32 TListView::Count() const
{
  return NativeListView().rowCount();
}

void TListView::SetItemIndex(qint32 aValue)
{
  assertControlThread();
  fItemIndex = aValue;
  const quint64 serial = objectSerial();
  NativeListView().setSelectedIndex(aValue >= 0 && aValue < Count() ? aValue : -1);
  // The native notifications set the index to each row they name, the unselected one last
  // when none is selected: the value written is what stays.
  if (stillAlive(this, serial))
    fItemIndex = aValue;
}

void TListView::SetCaption(const QString& aValue)
{
  assertControlThread();
  fCaption = aValue;
  SetAccName(Obj(), aValue, false);
}

TListItemSelectMode TListView::GetselectMode() const
{
  const INativeListView& list = NativeListView();
  if (list.checkBoxes())
    return TListItemSelectMode::Extended;
  return list.multiSelect() ? TListItemSelectMode::Multi : TListItemSelectMode::Single;
}

void TListView::SetselectMode(TListItemSelectMode aValue)
{
  assertControlThread();
  INativeListView& list = NativeListView();
  list.setMultiSelect(aValue == TListItemSelectMode::Multi);
  list.setCheckBoxes(aValue == TListItemSelectMode::Extended);
}

qint32 TListView::countColumns() const
{
  return NativeListView().columnCount();
}

// --- Rows ---

qint32 TListView::Add(const TVariant& aValue, TObject* aObject)
{
  return Insert(Count(), aValue, aObject);
}

qint32 TListView::AddValues(const QList<TVariant>& aCells, TObject* aObject)
{
  return Add(TVariant::array(varVariant, aCells), aObject);
}

qint32 TListView::Insert(qint32 aIndex, const TVariant& aValue, TObject* aObject)
{
  assertControlThread();
  if (aIndex < 0 || aIndex > Count())
    EListError::IndexError(aIndex);
  NativeListView().insertRow(aIndex, cellsOf(aValue));
  fRows.insert(fRows.begin() + aIndex, TRowData{fNextUid++, TLiveRef<TObject>(aObject)});
  return aIndex;
}

QString TListView::GetItem(qint32 aIndex) const
{
  CheckRow(aIndex);
  return NativeListView().cells(aIndex).value(0);
}

void TListView::SetItem(qint32 aIndex, const QString& aValue)
{
  assertControlThread();
  CheckRow(aIndex);
  QStringList cells = NativeListView().cells(aIndex);
  cells[0] = aValue;
  NativeListView().setCells(aIndex, cells);
}

qint64 TListView::GetUid(qint32 aIndex) const
{
  CheckRow(aIndex);
  return qint64(fRows[aIndex].Uid);
}

bool TListView::GetSelected(qint32 aIndex) const
{
  CheckRow(aIndex);
  const INativeListView& list = NativeListView();
  return list.checkBoxes() ? list.isChecked(aIndex) : list.isSelected(aIndex);
}

void TListView::SetSelected(qint32 aIndex, bool aValue)
{
  assertControlThread();
  CheckRow(aIndex);
  INativeListView& list = NativeListView();
  if (list.checkBoxes())
    list.setChecked(aIndex, aValue);
  else
    list.setSelected(aIndex, aValue);
}

TObject* TListView::GetObject(qint32 aIndex) const
{
  CheckRow(aIndex);
  return fRows[aIndex].Object.object();
}

void TListView::SetObject(qint32 aIndex, TObject* aObject)
{
  assertControlThread();
  CheckRow(aIndex);
  fRows[aIndex].Object.reset(aObject);
}

QStringList TListView::SubItems(qint32 aIndex) const
{
  CheckRow(aIndex);
  return NativeListView().cells(aIndex).mid(1);
}

void TListView::SetSubItems(qint32 aIndex, const QStringList& aTexts)
{
  assertControlThread();
  CheckRow(aIndex);
  QStringList cells = NativeListView().cells(aIndex);
  for (qsizetype k = 0; k < aTexts.size(); ++k) {
    if (k + 1 < cells.size())
      cells[k + 1] = aTexts[k];
    else
      cells.append(aTexts[k]);
  }
  NativeListView().setCells(aIndex, cells);
}

QString TListView::SubItem(qint32 aIndex, qint32 aPosition) const
{
  const QStringList further = SubItems(aIndex);
  if (aPosition < 0 || aPosition >= further.size())
    EListError::IndexError(aPosition);
  return further[aPosition];
}

void TListView::SetSubItem(qint32 aIndex, qint32 aPosition, const QString& aText)
{
  assertControlThread();
  CheckRow(aIndex);
  QStringList cells = NativeListView().cells(aIndex);
  if (aPosition < 0 || aPosition + 1 >= cells.size())
    EListError::IndexError(aPosition);
  cells[aPosition + 1] = QString(aText).replace(kBar, kBackslash);
  NativeListView().setCells(aIndex, cells);
}

// 1. cur, n. 2. A current row that goes leaves no native focus or selection. 3. The row goes.
// 4. The current row after: see ListView.h's outcome. 5. OnDeleteItem.
void TListView::Delete(qint32 aIndex)
{
  assertControlThread();
  CheckRow(aIndex);
  const quint64 serial = objectSerial();
  INativeListView& list = NativeListView();
  // 1.
  const qint32 cur = fItemIndex;
  // 2. Its notifications may run handlers that free the list.
  if (cur == aIndex) {
    list.setFocusedRow(-1);
    if (!stillAlive(this, serial))
      return;
    list.setSelectedIndex(-1);
    if (!stillAlive(this, serial))
      return;
    // A handler may have taken the row away already.
    if (aIndex >= Count())
      return;
  }
  // 3.
  list.deleteRow(aIndex);
  fRows.erase(fRows.begin() + aIndex);
  // 4.
  if (cur >= 0) {
    const qint32 last = Count();
    if (cur > aIndex || cur >= last) {
      fItemIndex = -1;
      SetItemIndex(cur > 0 && cur - 1 < last ? cur - 1 : last > 0 ? last - 1 : -1);
    } else {
      SyncItemIndex();
    }
    if (!stillAlive(this, serial))
      return;
  }
  // 5.
  RunEvent(OnDeleteItem);
}

void TListView::Exchange(qint32 aIndex1, qint32 aIndex2)
{
  assertControlThread();
  CheckRow(aIndex1);
  CheckRow(aIndex2);
  if (aIndex1 == aIndex2)
    return;
  // The contents change places; the uids stay with the positions.
  INativeListView& list = NativeListView();
  const QStringList first = list.cells(aIndex1);
  list.setCells(aIndex1, list.cells(aIndex2));
  list.setCells(aIndex2, first);
  std::swap(fRows[aIndex1].Object, fRows[aIndex2].Object);
  const std::size_t needed = std::size_t(std::max(aIndex1, aIndex2)) + 1;
  if (fVariables.size() < needed)
    fVariables.resize(needed);
  std::swap(fVariables[aIndex1], fVariables[aIndex2]);
  if (fItemIndex == aIndex1)
    SetItemIndex(aIndex2);
  else if (fItemIndex == aIndex2)
    SetItemIndex(aIndex1);
}

void TListView::Clear()
{
  assertControlThread();
  NativeListView().clear();
  fRows.clear();
  const quint64 serial = objectSerial();
  SyncItemIndex();
  if (stillAlive(this, serial))
    RunEvent(OnDeleteItem);
}

void TListView::SelectAll()
{
  assertControlThread();
  NativeListView().selectAll();
}

void TListView::ClearSelection()
{
  assertControlThread();
  NativeListView().clearSelection();
}

void TListView::DeleteSelection()
{
  assertControlThread();
  INativeListView& list = NativeListView();
  for (qint32 row = Count() - 1; row >= 0; --row)
    if (list.isSelected(row)) {
      list.deleteRow(row);
      fRows.erase(fRows.begin() + row);
    }
}

void TListView::BeginUpdate()
{
  assertControlThread();
  NativeListView().beginUpdate();
}

void TListView::EndUpdate()
{
  assertControlThread();
  NativeListView().endUpdate();
  NotifyFocus(Obj());
}

void TListView::FocusUpdate()
{
  assertControlThread();
  NotifyFocus(Obj());
}

qint32 TListView::UidToIndex(qint64 aUid) const
{
  const auto found =
      std::find_if(fRows.begin(), fRows.end(), [aUid](const TRowData& row) { return qint64(row.Uid) == aUid; });
  return found == fRows.end() ? -1 : qint32(found - fRows.begin());
}

qint32 TListView::IndexOfObject(const TObject* aObject) const
{
  for (std::size_t k = 0; k < fRows.size(); ++k)
    if (fRows[k].Object.object() == aObject)
      return qint32(k);
  return -1;
}

// --- Variables ---

TVariant TListView::GetVariable(qint64 aIndex) const
{
  if (aIndex < 0 || aIndex >= qint64(fVariables.size()))
    return TVariant::null();
  return fVariables[std::size_t(aIndex)];
}

void TListView::SetVariable(qint64 aIndex, const TVariant& aValue)
{
  assertControlThread();
  if (aIndex < 0 || aIndex >= kMaxVariables)
    EListError::IndexError(aIndex);
  if (qint64(fVariables.size()) <= aIndex)
    fVariables.resize(std::size_t(aIndex) + 1);
  fVariables[std::size_t(aIndex)] = aValue;
}

// --- The current row and the native notifications ---

bool TListView::ScreenAllowsEvents() const
{
  const IControlScreen* screen = Interf();
  return !screen || (screen->InterfInitialized() && !screen->Destroyed());
}

bool TListView::RunEvent(const TNotifyEvent& aEvent)
{
  if (!aEvent.Assigned())
    return true;
  const quint64 serial = objectSerial();
  aEvent(this);
  return stillAlive(this, serial);
}

void TListView::DoFocusItem()
{
  const IControlScreen* screen = Interf();
  if (!screen || !screen->Destroyed())
    RunEvent(OnFocusItem);
}

void TListView::SyncItemIndex()
{
  const qint32 native = NativeListView().selectedIndex();
  if (native == fItemIndex)
    return;
  fItemIndex = native;
  DoFocusItem();
}

void TListView::RowStateChanged(int aRow)
{
  fItemIndex = aRow;
}

// During both events ItemIndex reads the row whose selection changed.
void TListView::RowSelected(int aRow, bool aSelected)
{
  const qint32 saved = fItemIndex;
  fItemIndex = aRow;
  const quint64 serial = objectSerial();
  if (aSelected || NativeListView().selectedIndex() == aRow) {
    DoFocusItem();
    if (!stillAlive(this, serial))
      return;
  }
  if (ScreenAllowsEvents() && !RunEvent(OnSelectItem))
    return;
  fItemIndex = saved;
}

void TListView::RowChecked(int aRow)
{
  INativeListView& list = NativeListView();
  const quint64 serial = objectSerial();
  if (list.focusedRow() != aRow) {
    list.setFocusedRow(aRow);
    if (!stillAlive(this, serial))
      return;
  }
  list.setSelectedIndex(aRow);
  if (!stillAlive(this, serial))
    return;
  if (ScreenAllowsEvents() && GetselectMode() == TListItemSelectMode::Extended && !RunEvent(OnSelectItem))
    return;
  // The native click that follows a click on a check box is no press.
  fSwallowClick = true;
}

// --- Overrides ---

void TListView::Click()
{
  assertControlThread();
  if (NativeListView().checkBoxes() && fItemIndex >= 0 && fItemIndex < Count() && fSwallowClick) {
    const quint64 serial = objectSerial();
    NativeListView().setChecked(fItemIndex, !NativeListView().isChecked(fItemIndex));
    if (!stillAlive(this, serial))
      return;
    fSwallowClick = false;
  }
  TLeafControl::Click();
}

void TListView::ListClick()
{
  ObjClick();
}

QString TListView::GetDescription() const
{
  return Obj()->accRecord().Description;
}

void TListView::SetDescription(const QString& aValue)
{
  assertControlThread();
  SetAccDescription(Obj(), aValue, true);
}
