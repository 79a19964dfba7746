// THtScriptUnit, one script text of an engine (the main program or a unit read through
// "uses"): its text and line lookup, the map of lines that hold code, its warnings and its
// breakpoints. Breakpoints are kept as data only; nothing in the program acts on them.
#pragma once

#include "core/Object.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

// The kind of a warning.
enum class THtWarningType : quint8 { swtError, swtWarning, swtHint };

// One warning of a unit: a parse error dropped in tolerant mode, or a compile check.
struct THtScriptWarning {
  QString Message;
  qint32 SourceLine = 0; // from 0
  qint32 SourcePos = 0;
  qint32 EndPos = 0;
  THtWarningType Type = THtWarningType::swtWarning;
};

// The warnings of a unit, in the order they were added.
class THtScriptWarnings {
public:
  void Add(const QString& message, qint32 sourceLine, qint32 sourcePos, qint32 endPos, THtWarningType type);
  qsizetype Count() const noexcept { return qsizetype(fItems.size()); }
  // The warning at index; ERangeError "List index out of bounds (%d)" outside the list.
  const THtScriptWarning& Item(qsizetype index) const;

private:
  std::vector<THtScriptWarning> fItems;
};

// A breakpoint on a line of a unit.
class THtBreakpoint : public TObject {
public:
  QString ScriptID;
  QString ScriptUnitName;
  qint32 Line = 0; // from 0
  qint32 PassCount = 0;
  qint32 Counter = 0;
  QString Condition;
  QString LogMessage;
};

class THtScriptUnit : public TObject {
public:
  explicit THtScriptUnit(const QString& name = {}, const QString& text = {});
  THtScriptUnit(const THtScriptUnit&) = delete;
  THtScriptUnit& operator=(const THtScriptUnit&) = delete;

  // The name as given; the engine files units by the case-folded form.
  const QString& ScriptUnitName() const noexcept { return fUnitName; }
  const QString& UnitNameLower() const noexcept { return fUnitNameLower; }
  void SetScriptUnitName(const QString& name);

  QString UnitText;
  bool Processed = false; // parsed into its engine (successfully or not)

  // The text of the 0-based line (lines end at CR LF, LF CR, CR or LF); empty out of range.
  QString GetLine(qint32 line) const;

  // The code-line map: one value per line, written while parsing (1 where an expression
  // starts; the flow statements write their own marks); the last write to a line wins.
  // Writing past the end grows the map to line + 100 entries (kCodeLineSlack), new entries
  // 0. Negative lines are ignored.
  void MarkCodeLine(qint32 line, quint8 value);
  quint8 CodeLineAt(qint32 line) const noexcept;
  qsizetype CodeLineCount() const noexcept { return qsizetype(fCodeLines.size()); }
  // The map marks the line with exactly 1.
  bool HasCodeAt(qint32 line) const noexcept { return CodeLineAt(line) == 1; }
  // A copy of the map with kBreakpointMark added on every line that has a breakpoint, for a
  // debugger's gutter.
  std::vector<quint8> GetLinesAttributes() const;

  void AddWarning(const QString& message, qint32 sourceLine, qint32 sourcePos, qint32 endPos, THtWarningType type);
  const THtScriptWarnings& Warnings() const noexcept { return fWarnings; }

  // A new breakpoint for this unit at line, nullptr when the line has one already or holds
  // no code (HasCodeAt).
  THtBreakpoint* AddBreakPoint(qint32 line, qint32 passCount, const QString& condition);
  THtBreakpoint* GetBreakpointAt(qint32 line) const noexcept;
  bool HasBreakpointAt(qint32 line) const noexcept { return fBreakpoints.count(line) != 0; }
  void RemoveBreakpoint(qint32 line);
  // Removes the breakpoint at line (nullptr) or adds one with pass count 0 and no condition
  // (the new breakpoint, nullptr when the line holds no code).
  THtBreakpoint* ToggleBreakpoint(qint32 line);
  // The index-th breakpoint in line order; nullptr out of range.
  THtBreakpoint* GetBreakpoint(qsizetype index) const noexcept;
  qsizetype BreakpointCount() const noexcept { return qsizetype(fBreakpoints.size()); }

  // The mark of a line with a breakpoint in GetLinesAttributes: the bit the code-line
  // values leave free (1 is code, the flow statements write 4 shifted by their kind).
  static constexpr quint8 kBreakpointMark = 2;
  // Entries added beyond a line written past the end of the code-line map.
  static constexpr qint32 kCodeLineSlack = 100;

private:
  QString fUnitName;
  QString fUnitNameLower;
  std::vector<quint8> fCodeLines;
  std::map<qint32, std::unique_ptr<THtBreakpoint>> fBreakpoints;
  THtScriptWarnings fWarnings;
};
