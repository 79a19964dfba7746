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
  // Scripts read fields by their declared (lower-case) names in tight loops: a name that is
  // already in that form is matched without making a normalised copy.
  const QStringView view = QStringView(aName).trimmed();
  qint32 position = -1;
  for (qsizetype k = 0; k < fNames.size() && position < 0; ++k)
    if (fNames[k] == view)
      position = qint32(k);
  if (position < 0)
    position = qint32(fNames.indexOf(aName.trimmed().toLower()));
  if (position < 0)
    return std::nullopt;
  const auto p = size_t(position);
  return TField{position, fNumBits[p], fShifts[p], fMasks[p]};
}

void TBoardFields::RaiseNotFound(const QString& aName)
{
  throw EHtScriptException(QStringLiteral("TSquare.getDataValue: Name '%1' of data not found!").arg(aName));
}
