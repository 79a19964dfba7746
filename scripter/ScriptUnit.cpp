// Script units: text and lines, code-line map, warnings and breakpoints.
#include "scripter/ScriptUnit.h"

#include "core/Exception.h"
#include "core/StrUtils.h"

#include <iterator>

// Keeps one script's text beside two tables keyed by the same 0-based line number: the code-line
// map and the breakpoints. MarkCodeLine fills the map while the script is parsed, and
// AddBreakPoint consults it, so a breakpoint can be set only once its line has been marked.
// GetLinesAttributes merges the two tables into a fresh vector. Warnings are a separate list that
// affects neither.
void THtScriptWarnings::Add(
    const QString& message, qint32 sourceLine, qint32 sourcePos, qint32 endPos, THtWarningType type)
{
  fItems.push_back({message, sourceLine, sourcePos, endPos, type});
}

const THtScriptWarning& THtScriptWarnings::Item(qsizetype index) const
{
  if (index < 0 || index >= Count())
    throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return fItems[size_t(index)];
}

THtScriptUnit::THtScriptUnit(const QString& name, const QString& text) : UnitText(text)
{
  SetScriptUnitName(name);
}

void THtScriptUnit::SetScriptUnitName(const QString& name)
{
  fUnitName = name;
  fUnitNameLower = foldCase(name);
}

QString THtScriptUnit::GetLine(qint32 line) const
{
  if (line < 0)
    return {};
  const qsizetype size = UnitText.size();
  const QChar* data = UnitText.constData();
  qsizetype start = 0;
  for (qint32 current = 0; current < line; ++current) {
    while (start < size && data[start] != u'\r' && data[start] != u'\n')
      ++start;
    if (start == size)
      return {}; // fewer lines than asked
    // CR LF and LF CR are one line break each, as the tokenizer counts them.
    if (start + 1 < size && data[start + 1] == (data[start] == u'\r' ? u'\n' : u'\r'))
      ++start;
    ++start;
  }
  qsizetype end = start;
  while (end < size && data[end] != u'\r' && data[end] != u'\n')
    ++end;
  if (start == size && line > 0)
    return {}; // the text ends with a line break: no line after it
  return UnitText.mid(start, end - start);
}

void THtScriptUnit::MarkCodeLine(qint32 line, quint8 value)
{
  if (line < 0)
    return;
  if (size_t(line) >= fCodeLines.size())
    fCodeLines.resize(size_t(line) + kCodeLineSlack, 0);
  fCodeLines[size_t(line)] = value;
}

quint8 THtScriptUnit::CodeLineAt(qint32 line) const noexcept
{
  return line >= 0 && size_t(line) < fCodeLines.size() ? fCodeLines[size_t(line)] : 0;
}

void THtScriptUnit::AddWarning(
    const QString& message, qint32 sourceLine, qint32 sourcePos, qint32 endPos, THtWarningType type)
{
  fWarnings.Add(message, sourceLine, sourcePos, endPos, type);
}

THtBreakpoint* THtScriptUnit::AddBreakPoint(qint32 line, qint32 passCount, const QString& condition)
{
  if (HasBreakpointAt(line) || !HasCodeAt(line))
    return nullptr;
  auto breakpoint = std::make_unique<THtBreakpoint>();
  // A copy of the name: renaming the unit later leaves existing breakpoints with the old one.
  breakpoint->ScriptUnitName = fUnitName;
  breakpoint->Line = line;
  breakpoint->PassCount = passCount;
  breakpoint->Condition = condition;
  // Taken before the move empties the local pointer. The map owns the breakpoint, so the returned
  // pointer is valid until that line's breakpoint is removed or the unit is destroyed.
  THtBreakpoint* result = breakpoint.get();
  fBreakpoints.emplace(line, std::move(breakpoint));
  return result;
}

THtBreakpoint* THtScriptUnit::GetBreakpointAt(qint32 line) const noexcept
{
  const auto found = fBreakpoints.find(line);
  return found == fBreakpoints.end() ? nullptr : found->second.get();
}

std::vector<quint8> THtScriptUnit::GetLinesAttributes() const
{
  // The mark goes into a copy because HasCodeAt wants exactly 1, and a marked code line reads 1 |
  // 2 = 3.
  std::vector<quint8> attributes = fCodeLines;
  // A breakpoint stands only on a line with code, so its line lies inside the map.
  for (const auto& [line, breakpoint] : fBreakpoints)
    if (size_t(line) < attributes.size())
      attributes[size_t(line)] |= kBreakpointMark;
  return attributes;
}

void THtScriptUnit::RemoveBreakpoint(qint32 line)
{
  fBreakpoints.erase(line);
}

THtBreakpoint* THtScriptUnit::ToggleBreakpoint(qint32 line)
{
  if (HasBreakpointAt(line)) {
    RemoveBreakpoint(line);
    return nullptr;
  }
  return AddBreakPoint(line, 0, {});
}

THtBreakpoint* THtScriptUnit::GetBreakpoint(qsizetype index) const noexcept
{
  if (index < 0 || index >= BreakpointCount())
    return nullptr;
  // Map iterators advance one node at a time, so the cost grows with the index.
  return std::next(fBreakpoints.begin(), index)->second.get();
}
