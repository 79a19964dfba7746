// TExVariables, the variable list of an engine or a routine: owns its cells and finds them
// by name without regard to case.
#pragma once

#include "core/Object.h"
#include "scripter/ExVariable.h"

#include <memory>
#include <vector>

class TExVariables : public TObject {
public:
  // An empty list whose named variables link to events (nullptr: no events).
  // Unlisted, as its cells are: no script value ever holds the list.
  explicit TExVariables(const TExVariableEvents* events = nullptr) : TObject(TUnlisted{}), fEvents(events) {}
  TExVariables(const TExVariables&) = delete;
  TExVariables& operator=(const TExVariables&) = delete;

  // The first variable whose name equals name without regard to case (the hash of the
  // case-folded name is compared first); with add, a missing one is appended, linked to the
  // events, untyped and unassigned. nullptr when absent and not add.
  TExVariable* GetVariable(const QString& name, bool add);

  // Appends a variable linked to the events, without looking for an existing one.
  TExVariable* AddVariable(const QString& name);

  // Appends a variable of dataType without events; string types start as '', the others
  // unassigned.
  TExVariable* AddLocalVariable(const QString& name, qint32 dataType);

  // The variable at index; ERangeError "Variable index out of bound" past the end.
  TExVariable* GetVar(qsizetype index) const;
  // The variable at an index known to be below Count(), unchecked (loops over the list).
  TExVariable* At(qsizetype index) const noexcept { return fList[size_t(index)].get(); }

  qsizetype Count() const noexcept { return qsizetype(fList.size()); }
  qsizetype Capacity() const noexcept { return fSize; }

private:
  TExVariable* append(std::unique_ptr<TExVariable> variable);

  std::vector<std::unique_ptr<TExVariable>> fList;
  qsizetype fSize = 0; // capacity: grows by half, at least by 4, never shrinks
  const TExVariableEvents* fEvents;
};
