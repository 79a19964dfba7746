// The variable list of an engine or a routine: see ExVariables.h.
#include "scripter/ExVariables.h"

#include "core/Exception.h"
#include "core/StrUtils.h"
#include "scripter/StrCrc32.h"

using namespace Qt::StringLiterals;

// Keeps an engine's or routine's variables in order of appending and looks them up by a linear
// scan. Each cell is a separate heap object owned by the list, so the pointers handed out stay
// valid when the vector reallocates.
TExVariable* TExVariables::append(std::unique_ptr<TExVariable> variable)
{
  if (Count() == fSize) {
    const qsizetype half = fSize / 2;
    // Starting from 0 the capacities run 4, 8, 12, 18, 27: half of 4 is only 2, so 4 is added.
    fSize += half <= 3 ? 4 : half;
    fList.reserve(size_t(fSize));
  }
  fList.push_back(std::move(variable));
  return fList.back().get();
}

TExVariable* TExVariables::GetVariable(const QString& name, bool add)
{
  const quint32 hash = CalcStrCrc32(foldCase(name));
  // Different names can share a hash, so the text decides; among duplicates, which AddVariable
  // permits, the earliest wins.
  for (const std::unique_ptr<TExVariable>& variable : fList)
    if (variable->NameHash == hash && variable->Name.compare(name, Qt::CaseInsensitive) == 0)
      return variable.get();
  return add ? AddVariable(name) : nullptr;
}

TExVariable* TExVariables::AddVariable(const QString& name)
{
  TExVariable* variable = append(std::make_unique<TExVariable>(name));
  variable->LinkEvents(fEvents);
  return variable;
}

TExVariable* TExVariables::AddLocalVariable(const QString& name, qint32 dataType)
{
  TExVariable* variable = append(std::make_unique<TExVariable>(name, dataType));
  if (dataType == varString)
    variable->FValue = TVariant::ansiString(QByteArray());
  else if (dataType == varUString)
    variable->FValue = TVariant(QString());
  return variable;
}

TExVariable* TExVariables::GetVar(qsizetype index) const
{
  if (index < 0 || index >= Count())
    throw ERangeError(u"Variable index out of bound"_s);
  return fList[size_t(index)].get();
}
