// String utilities over values: see VariantUtils.h.
#include "core/VariantUtils.h"

#include "core/StrUtils.h"
#include "core/VariantConvert.h"

#include <algorithm>

using namespace Qt::StringLiterals;

bool varIsTrue(const TVariant& value)
{
  // Null and Empty have to leave here: their text form is '', which differs from "0" and would
  // count as true below.
  if (value.isNull() || value.isEmpty())
    return false;
  if (value.type() == varBoolean)
    return value.rawBool();
  // The match is exact, so the texts "00" and " 0" are true.
  return varToStr(value) != u"0"_s;
}

TVariant copyVariant(const TVariant& value)
{
  return value;
}

TVariantDynArray explodeV(const QString& separator, const QString& s, qint32 limit)
{
  const QStringList parts = explode(separator, s, limit);
  TVariantDynArray result;
  result.reserve(parts.size());
  for (const QString& part : parts)
    result.append(TVariant(part));
  return result;
}

QString implodeV(const QString& glue, const TVariantDynArray& pieces)
{
  QString result;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    // Tests the index, not whether result is empty, so a leading empty piece keeps its glue: ''
    // and 'a' with "," give ",a".
    if (i > 0)
      result += glue;
    result += varToStr(pieces[i]);
  }
  return result;
}

bool strInVarArray(const QString& text, const TVariantDynArray& array)
{
  // Normalised once, outside the lambda; " Abc " finds "aBC".
  const QString key = trimText(text).toLower();
  return std::any_of(
      array.cbegin(), array.cend(), [&key](const TVariant& item) { return trimText(varToStr(item)).toLower() == key; });
}

QString varToStrEscaped(const TVariant& value, bool emptyAsNul)
{
  QString result;
  if (value.type() == varBoolean)
    result = value.rawBool() ? u"true"_s : u"false"_s;
  else
    result = varToStr(value).replace(u'"', u"&#34;"_s);
  // Checked after conversion, so Null, Empty and '' are all covered.
  if (emptyAsNul && result.isEmpty())
    result = QString(QChar(u'\0'));
  return result;
}
