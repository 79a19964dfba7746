// TBoardExDataItem: size, squares, rotation, the chess engine, the named fields of the squares'
// words and the board's walk (BoardExDataItem.h).
#include "games/boards/BoardExDataItem.h"

#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "games/CustomExItem.h"
#include "games/CustomExPanel.h"
#include "games/ExDataWords.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardLinks.h"
#include "games/boards/Square.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The rotation steps a board turns by.
constexpr qint32 kQuarterTurn = 90;
// Together with the quarter turn this bounds the rotation: whole turns are removed first, then the
// rest is cut down to a multiple of 90.
constexpr qint32 kFullTurn = 360;

} // namespace

TBoardExDataItem::TBoardExDataItem(TBoardExData* aOwner, TConfigParam* aParam, bool aPrivateExists)
    : TCustomExDataItem(aOwner, aParam, aPrivateExists)
{
  // The mode goes through the setter once the framework part is built, so it replaces whatever
  // mode that part started with.
  SetdrawImageMode(kDefaultDrawImageMode);
}

TBoardExDataItem::~TBoardExDataItem()
{
  // Both script events are emptied while the board's own members still exist, before the
  // framework's destructor runs.
  onMoved.Clear();
  onChanged.Clear();
}

TBoardExData* TBoardExDataItem::BoardOwner() const
{
  // Null both for a board without an owner and for an owner that is not a board data, so callers
  // test this one result.
  return dynamic_cast<TBoardExData*>(Owner());
}

// --- Size and squares ---

TBoardExDataItem* TBoardExDataItem::setSize(qint32 aNumCols, qint32 aNumRows)
{
  // A script's own board (no data) changes nothing.
  const TBoardExData* data = BoardOwner();
  if (!data)
    return this;
  // A board whose square count changes while a later board has squares would move the later
  // board's words under squares that keep their old global indexes.
  if (aNumCols * aNumRows != fNumCols * fNumRows) {
    // The start is summed again from the items before this one, because fOwnerStart is only set by
    // updateSquares and a board added since then still holds 0 there. After one 8 x 8 board the
    // start is 64.
    qint32 start = 0;
    for (const std::unique_ptr<TCustomExDataItem>& item : data->Items()) {
      if (item.get() == this)
        break;
      if (const auto* board = dynamic_cast<const TBoardExDataItem*>(item.get()))
        start += board->numCols() * board->numRows();
    }
    // With two 8 x 8 boards the list has 128 squares, so resizing the first to 10 x 10 finds 128 >
    // 0 + 64 and raises. Reshaping it to 4 x 16 keeps 64 squares and never gets here. The size
    // fields are still untouched at this point.
    if (data->SquareCount() > start + fNumCols * fNumRows)
      throw Exception(u"TBoardExDataItem.setSize: Boards are sized in the order they were added"_s);
  }
  fNumCols = aNumCols;
  fNumRows = aNumRows;
  updateSize();
  return this;
}

void TBoardExDataItem::updateSize()
{
  // A negative product counts as 0, so the arrays are never resized to a negative length.
  const qint32 count = std::max(0, fNumCols * fNumRows);
  // 1. The public array; 2. the private array when the board holds it.
  if (TConfigParam* param = Param()) {
    QList<qint64> words = PublicWords();
    // Words keep their position, not their coordinates: going from 8 to 10 columns, the word at
    // position 8 moves from square (0, 1) to square (8, 0).
    words.resize(count, 0);
    // Fitting an array to the size is not a move, so the step counter stays as it is.
    ExDataWords::Write(*param, words, false);
  }
  if (TConfigParam* priv = PrivateParam(); priv && holdsPrivate()) {
    QList<qint64> words = PrivateWords();
    words.resize(count, 0);
    ExDataWords::Write(*priv, words, false);
  }
  // 3.
  if (TBoardExData* data = BoardOwner())
    data->updateSquares();
}

TSquare* TBoardExDataItem::get(qint32 aX, qint32 aY) const
{
  const TBoardExData* data = BoardOwner();
  // With 8 columns and a start of 64, square (3, 2) is 64 + 3 + 16 = 83. An x of 8 in row 0 gives
  // the same square as (0, 1).
  return data ? data->pGetSquare(fOwnerStart + aX + aY * fNumCols) : nullptr;
}

TObject* TBoardExDataItem::squareAt(qint32 aX, qint32 aY) const
{
  const TBoardExData* data = BoardOwner();
  // Each coordinate is checked by itself, since an x past the row's end would otherwise still give
  // a valid index, that of a square in the next row or the next board.
  if (!data || aX < 0 || aX >= fNumCols || aY < 0 || aY >= fNumRows)
    return nullptr;
  return data->objectAt(fOwnerStart + aX + aY * fNumCols);
}

// --- Rotation ---

void TBoardExDataItem::SetRotation(qint32 aValue)
{
  // 1. (A script's own board, without data, changes nothing either.)
  if (aValue == fRotation || !Owner())
    return;
  // 2. Adding whole turns to a negative value until it is not negative gives the same quarter
  // as the remainder brought above zero.
  qint32 v = aValue % kFullTurn;
  // The remainder keeps the sign of the value: -90 leaves -90, which becomes 270 here.
  if (v < 0)
    v += kFullTurn;
  const qint32 old = fRotation;
  // Integer division drops the part of a quarter, so 135 becomes 90 and 359 becomes 270.
  fRotation = kQuarterTurn * ((v / kQuarterTurn) % 4);
  // 3.
  if (auto* panel = dynamic_cast<IBoardPanel*>(Panel()))
    panel->rotateBorders(old, fRotation);
  // 4.
  if (TCustomExData* data = Owner())
    data->SetChanged(true);
}

// --- Engine ---

TObject* TBoardExDataItem::chessGameEngine(qint32 aKind, TConfigParam* aConfHist)
{
  // A script's own board (no data) makes no engine.
  if (!Owner())
    return nullptr;
  // The maker is looked up before the old engine is let go, so a missing maker raises with the
  // present engine still in place.
  const TChessEngineMaker* maker = ChessEngineClass::Find();
  if (!maker)
    throw Exception(u"Game engine class %1 is not registered"_s.arg(QString::fromUtf16(kChessGameEngineClass)));
  // The old engine goes before the new one is made (a shared one is only dropped).
  SetEngine(nullptr);
  SetEngine((*maker)(*this, aKind, aConfHist));
  return Engine();
}

// --- Named fields ---

TVariant TBoardExDataItem::readDataValue(qint32 aGlobalIndex, const QString& aName, qint64 aWord) const
{
  // 1.
  const TBoardExData* data = BoardOwner();
  // Missing data ends as a name not found, so the code below can use the data without another
  // test.
  const std::optional<TBoardFields::TField> field = data ? data->Fields().Find(aName) : std::nullopt;
  if (!field)
    TBoardFields::RaiseNotFound(aName);
  // 2.
  const qint64 word = aWord == -1 ? readWord(*data, aGlobalIndex) : aWord;
  // 3.-4.
  const quint64 value = TBoardFields::Read(word, *field);
  // A field of one bit reaches the script as a boolean, a wider one as an integer.
  if (field->NumBits == 1)
    return TVariant(value != 0);
  return TVariant(qint64(value));
}

void TBoardExDataItem::writeDataValue(qint32 aGlobalIndex, const QString& aName, qint64 aValue)
{
  // 1.
  TBoardExData* data = BoardOwner();
  const std::optional<TBoardFields::TField> field = data ? data->Fields().Find(aName) : std::nullopt;
  if (!field)
    TBoardFields::RaiseNotFound(aName);
  // 2. One new word from the word this side reads, written to every array that holds it.
  const qint32 position = aGlobalIndex - fOwnerStart;
  // The word is computed once, before any array changes, and replaces the square's whole word in
  // each array. Afterwards those arrays agree on all fields of the square, not just the one
  // written.
  const qint64 word = TBoardFields::Write(readWord(*data, aGlobalIndex), *field, aValue);
  // 3. The data-wide private array (no step counter).
  if (TConfigParam* shared = data->PrivateParam()) {
    QList<qint64> words = ExDataWords::Read(shared);
    // This array is indexed by global index, the board's own arrays by position: with a start of
    // 64, square 83 is word 83 here and word 19 there.
    if (aGlobalIndex >= 0 && aGlobalIndex < words.size())
      words[aGlobalIndex] = word;
    ExDataWords::Write(*shared, words, false);
  }
  // 4. The board's private array when it holds it.
  if (TConfigParam* priv = PrivateParam(); priv && holdsPrivate()) {
    QList<qint64> words = PrivateWords();
    if (position >= 0 && position < words.size())
      words[position] = word;
    ExDataWords::Write(*priv, words, true);
  }
  // 5. The public array.
  if (TConfigParam* param = Param()) {
    QList<qint64> words = PublicWords();
    if (position >= 0 && position < words.size())
      words[position] = word;
    ExDataWords::Write(*param, words, true);
  }
}

qint64 TBoardExDataItem::readWord(qint32 aGlobalIndex) const
{
  const TBoardExData* data = BoardOwner();
  // Without data there is no data-wide array to ask, so the choice is only between the board's own
  // two.
  if (!data)
    return ExDataWords::At(holdsPrivate() ? PrivateParam() : Param(), aGlobalIndex - fOwnerStart);
  return readWord(*data, aGlobalIndex);
}

qint64 TBoardExDataItem::readWord(const TBoardExData& aData, qint32 aGlobalIndex) const
{
  const qint32 position = aGlobalIndex - fOwnerStart;
  if (const TConfigParam* shared = aData.PrivateParam())
    return ExDataWords::At(shared, aGlobalIndex);
  if (holdsPrivate())
    return ExDataWords::At(PrivateParam(), position);
  return ExDataWords::At(Param(), position);
}

// --- The arrays ---

QList<qint64> TBoardExDataItem::PublicWords() const
{
  return ExDataWords::Read(Param());
}

QList<qint64> TBoardExDataItem::PrivateWords() const
{
  return holdsPrivate() ? ExDataWords::Read(PrivateParam()) : QList<qint64>();
}

void TBoardExDataItem::WritePublic(const QList<qint64>& aWords, bool aStep)
{
  if (TConfigParam* param = Param())
    ExDataWords::Write(*param, aWords, aStep);
}

void TBoardExDataItem::WritePrivate(const QList<qint64>& aWords, bool aStep)
{
  // Unlike PrivateWords, this does not ask whether the board holds its private part; Swap tests
  // that before it calls.
  if (TConfigParam* priv = PrivateParam())
    ExDataWords::Write(*priv, aWords, aStep);
}

qint32 TBoardExDataItem::wordCount() const
{
  const TConfigParam* param = Param();
  // A missing parameter or a value that is not an array counts as 0, so the selection methods and
  // the script loop then visit nothing.
  return param && param->GetValue().isArray() ? qint32(param->GetValue().items().size()) : 0;
}

// --- TCustomExDataItem ---

template <class F> void TBoardExDataItem::forSelectable(F&& aVisit) const
{
  const TBoardExData* data = BoardOwner();
  if (!data)
    return;
  // The smaller count keeps the walk inside this board, as a position past its grid would reach
  // the squares of the next one.
  const qint32 count = std::min(wordCount(), fNumCols * fNumRows);
  for (qint32 position = 0; position < count; ++position)
    if (auto* square = dynamic_cast<TSquare*>(data->objectAt(fOwnerStart + position)))
      if (!aVisit(*square))
        return;
}

void TBoardExDataItem::SetbackgroundColor(qint32 aValue)
{
  // The whole grid is coloured here, whatever the length of the public array.
  if (const TBoardExData* data = BoardOwner())
    for (qint32 position = 0; position < fNumCols * fNumRows; ++position)
      if (auto* square = dynamic_cast<TSquare*>(data->objectAt(fOwnerStart + position)))
        square->SetbackgroundColor(aValue);
  TCustomExDataItem::SetbackgroundColor(aValue);
}

TObject* TBoardExDataItem::Focused()
{
  const auto* panel = dynamic_cast<const TCustomExPanel*>(Panel());
  const TObject* focused = panel ? dynamic_cast<const TObject*>(panel->focusedItem()) : nullptr;
  const TBoardExData* data = BoardOwner();
  if (!focused || !data)
    return nullptr;
  // The focused panel item is matched by identity against the item of each square, and a square
  // not in the list yet is skipped.
  for (qint32 position = 0; position < fNumCols * fNumRows; ++position)
    if (auto* square = dynamic_cast<TSquare*>(data->objectAt(fOwnerStart + position));
        square && square->item() == focused)
      return square;
  return nullptr;
}

TObject* TBoardExDataItem::firstSelected()
{
  TSquare* found = nullptr;
  forSelectable([&](TSquare& aSquare) {
    if (aSquare.selected())
      found = &aSquare;
    // Returning false ends the walk, so the lowest selected position wins.
    return found == nullptr;
  });
  return found;
}

void TBoardExDataItem::unselectAll()
{
  forSelectable([](TSquare& aSquare) {
    aSquare.setSelected(false);
    return true;
  });
}

// --- The walk ---

TBoardExDataItemEnumerator::TBoardExDataItemEnumerator(TObject* aItem) : fItem(aItem)
{
  const auto* board = dynamic_cast<TBoardExDataItem*>(aItem);
  if (!board)
    throw EHtScriptException(u"Invalid class typecast"_s);
  // The count is taken once, so a later change of the array's length does not alter the number of
  // steps.
  fCount = board->wordCount();
}

bool TBoardExDataItemEnumerator::Next()
{
  if (!fItem.as<TBoardExDataItem>())
    throw EHtScriptException(u"Object instance expected"_s);
  // The index starts at -1, so the first call moves to position 0. With 3 words the calls give
  // true for 0, 1 and 2, then false.
  ++fIndex;
  return fIndex < fCount;
}

void TBoardExDataItemEnumerator::GetCurrent(TVariant& aValue)
{
  const auto* board = fItem.as<TBoardExDataItem>();
  if (!board)
    throw EHtScriptException(u"Object instance expected"_s);
  const TBoardExData* data = board->BoardOwner();
  // A board without data yields a null object, while a position outside the square list raises the
  // index error.
  aValue = VarFromObject(data ? data->pGetSquare(board->OwnerStart() + fIndex) : nullptr);
}
