// The named fields of square words (BoardFields.h).
#include "games/boards/BoardFields.h"

#include "core/ScriptException.h"

void TBoardFields::Add(const QString& aName, quint8 aNumBits)
{
  // The total is checked before anything is declared: a field past bit 62 would overlap bit 63
  // (which every write clears) or, with a shift taken modulo 64, the fields declared first.
  const quint32 total = fTotal + aNumBits;
  if (total > kFieldBits)
    throw EHtScriptException(QStringLiteral("An invalid number of total bits was requested: %1").arg(total));
  const quint64 ones = aNumBits == 0 ? 0 : (~quint64(0) >> (64 - aNumBits));
  fNames.append(aName.trimmed().toLower());
  fNumBits.push_back(aNumBits);
  fShifts.push_back(fTotal);
  fMasks.push_back(ones << fTotal);
  fTotal = total;
}

std::optional<TBoardFields::TField> TBoardFields::Find(const QString& aName) const
{
  const QString name = aName.trimmed().toLower();
  const qint32 position = qint32(fNames.indexOf(name));
  if (position < 0)
    return std::nullopt;
  const auto p = size_t(position);
  return TField{position, fNumBits[p], fShifts[p], fMasks[p]};
}

void TBoardFields::RaiseNotFound(const QString& aName)
{
  throw EHtScriptException(QStringLiteral("TSquare.getDataValue: Name '%1' of data not found!").arg(aName));
}
