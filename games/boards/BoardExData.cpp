// TBoardExData: named fields, the square list, the numbering of the boards and the exchange of
// two squares' words (BoardExData.h).
#include "games/boards/BoardExData.h"

#include "config/ConfigParam.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/ExDataWords.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/Square.h"
#include "scripter/ListError.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <utility>

namespace {

// aWords[aPosition], raising the list's index error outside the array.
qint64& wordAt(QList<qint64>& aWords, qint32 aPosition)
{
  if (aPosition < 0 || aPosition >= aWords.size())
    EListError::IndexError(aPosition);
  return aWords[aPosition];
}

} // namespace

TBoardExData::TBoardExData(TCustomInterf* aOwner, const QString& aName) : TCustomExData(aOwner, aName) {}

TBoardExData::~TBoardExData()
{
  // The squares go before the boards (the framework's destructor frees those).
  clearSquares();
}

// --- Named fields ---

TBoardExData* TBoardExData::addData(const QString& aName, quint8 aNumBits)
{
  fFields.Add(aName, aNumBits);
  return this;
}

qint32 TBoardExData::findData(const QString& aName, quint32& aShift) const
{
  aShift = 0;
  const std::optional<TBoardFields::TField> field = fFields.Find(aName);
  if (!field)
    return -1;
  aShift = field->Shift;
  return field->Position;
}

// --- Squares ---

TSquare* TBoardExData::pGetSquare(qint32 aIndex) const
{
  if (aIndex < 0 || aIndex >= SquareCount())
    EListError::IndexError(aIndex);
  return fSquares[size_t(aIndex)].get();
}

TObject* TBoardExData::objectAt(qint32 aIndex) const
{
  return aIndex >= 0 && aIndex < SquareCount() ? fSquares[size_t(aIndex)].get() : nullptr;
}

TBoardExDataItem* TBoardExData::BoardItem(qint32 aIndex) const
{
  return aIndex >= 0 && aIndex < Count() ? dynamic_cast<TBoardExDataItem*>(fItems[size_t(aIndex)].get()) : nullptr;
}

void TBoardExData::updateSquares()
{
  // 1. Boards numbered in item order; missing squares appended for the board being counted.
  qint32 total = 0;
  for (const std::unique_ptr<TCustomExDataItem>& item : fItems) {
    auto* board = dynamic_cast<TBoardExDataItem*>(item.get());
    if (!board)
      continue;
    board->SetOwnerStart(total);
    total += board->numCols() * board->numRows();
    while (SquareCount() < total)
      fSquares.push_back(std::make_unique<TSquare>(this, board, SquareCount()));
  }
  // 2. Existing squares keep their board and index. 3. The data-wide private array follows.
  if (TConfigParam* priv = PrivateParam()) {
    QList<qint64> words = ExDataWords::Read(priv);
    words.resize(total, 0);
    ExDataWords::Write(*priv, words, false);
  }
}

void TBoardExData::clearSquares()
{
  // Taken out of the list first, so that nothing a square's destruction runs finds it there.
  std::vector<std::unique_ptr<TSquare>> squares = std::move(fSquares);
  fSquares.clear();
  squares.clear();
}

QList<qint64> TBoardExData::PrivateWords() const
{
  return ExDataWords::Read(PrivateParam());
}

void TBoardExData::WritePrivate(const QList<qint64>& aWords)
{
  if (TConfigParam* priv = PrivateParam())
    ExDataWords::Write(*priv, aWords, false);
}

void TBoardExData::Swap(TSquare* aFirst, TSquare* aSecond)
{
  if (!aFirst || !aSecond)
    return;
  TBoardExDataItem* p = aFirst->Board();
  TBoardExDataItem* q = aSecond->Board();
  if (!p || !q)
    return;
  const qint32 a = aFirst->globalIndex();
  const qint32 b = aSecond->globalIndex();
  const qint32 t = a - p->OwnerStart();
  const qint32 u = b - q->OwnerStart();
  const bool same = p == q;

  // Every array is read and every position checked before anything is written, so that a
  // position outside an array raises the list's index error and changes nothing.
  const bool hasShared = HasPrivateWords();
  QList<qint64> shared = hasShared ? PrivateWords() : QList<qint64>();
  QList<qint64> privP = p->holdsPrivate() ? p->PrivateWords() : QList<qint64>();
  QList<qint64> privQ = same ? privP : (q->holdsPrivate() ? q->PrivateWords() : QList<qint64>());
  QList<qint64> pubP = p->PublicWords();
  QList<qint64> pubQ = same ? pubP : q->PublicWords();
  if (hasShared) {
    wordAt(shared, a);
    wordAt(shared, b);
  }
  if (p->holdsPrivate())
    wordAt(privP, t);
  if (q->holdsPrivate())
    wordAt(privQ, u);
  wordAt(pubP, t);
  wordAt(pubQ, u);

  // 1. The data-wide private array.
  const qint64 sharedA = hasShared ? shared[a] : 0;
  const qint64 sharedB = hasShared ? shared[b] : 0;
  if (hasShared) {
    std::swap(shared[a], shared[b]);
    WritePrivate(shared);
  }
  // 2. The boards' private arrays.
  if (same && p->holdsPrivate()) {
    std::swap(privP[t], privP[u]);
    p->WritePrivate(privP, true);
  } else if (!same && (p->holdsPrivate() || q->holdsPrivate())) {
    const qint64 toQ = p->holdsPrivate() ? privP[t] : sharedA;
    const qint64 toP = q->holdsPrivate() ? privQ[u] : sharedB;
    if (q->holdsPrivate()) {
      privQ[u] = toQ;
      q->WritePrivate(privQ, true);
    }
    if (p->holdsPrivate()) {
      privP[t] = toP;
      p->WritePrivate(privP, true);
    }
  }
  // 3. The public arrays; each written parameter's step counter advances once.
  if (same) {
    std::swap(pubP[t], pubP[u]);
    p->WritePublic(pubP, true);
  } else {
    std::swap(pubP[t], pubQ[u]);
    p->WritePublic(pubP, true);
    q->WritePublic(pubQ, true);
  }
}

// --- TCustomExData ---

TCustomExDataItem* TBoardExData::Add(TConfigParam* aParam, bool aPrivateDataExists)
{
  fItems.push_back(std::make_unique<TBoardExDataItem>(this, aParam, aPrivateDataExists));
  return fItems.back().get();
}

void TBoardExData::Clear()
{
  if (!GetInitialized())
    return;
  clearSquares();
  TCustomExData::Clear();
}

bool TBoardExData::GetInitialized() const
{
  return TCustomExData::GetInitialized() && !fSquares.empty();
}

// --- Script texts of squares ---

bool TSquareTextEvent::Run(TSquare* aSquare, qint32 aGender, QString& aText) const
{
  TScriptFunc* func = runnable();
  if (!func)
    return false;
  aText = varToStr(func->Owner->RunFunction(func, {VarFromObject(aSquare), TVariant(aGender)}));
  return true;
}
