// The process-wide registry of debugger visualizers, by case-folded type name. It is made on
// first use rather than at start: no debugger exists in the program, so nothing asks for it
// unless a development tool does. Any thread.
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "scripter/ExVariable.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptDebugger.h"
#include "scripter/devtools/DebuggerVisualizers.h"

#include <QHash>

#include <mutex>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Maps type names to the visualizers a debugger uses and answers its lookups. One shared table,
// guarded by a mutex, serves both registration and search, and its keys are lower case. A
// variable's visualizer is found from its value: plain values by variant type, record wrappers by
// their recorded type name, other objects by their class and then its ancestors.
class TVisualizerRegistry {
public:
  TVisualizerRegistry()
  {
    // The constructor calls add without the lock, since no other thread can reach the instance
    // until its construction ends.
    add(u"TObject"_s, std::make_unique<THtScriptDebuggerObjectVisualizer>());
    add(u"TColor"_s, std::make_unique<THtScriptDebuggerColorVisualizer>());
    add(u"boolean"_s, std::make_unique<THtScriptDebuggerBooleanVisualizer>());
    add(u"TStringList"_s, std::make_unique<THtScriptDebuggerStringListVisualizer>());
  }

  void Add(const QString& typeName, std::unique_ptr<THtScriptDebuggerVisualizer> visualizer)
  {
    const std::lock_guard lock(fMutex);
    add(typeName, std::move(visualizer));
  }

  THtScriptDebuggerVisualizer* Find(const QString& typeName) const
  {
    const std::lock_guard lock(fMutex);
    const auto it = fByName.find(typeName.toLower());
    return it == fByName.end() ? nullptr : it->second.Visualizer.get();
  }

private:
  // Add calls this with fMutex already held, so it must not lock again: the mutex is not
  // recursive. A name that differs only in case replaces the earlier entry and releases its
  // visualizer, so pointers Find gave out for it end there.
  void add(const QString& typeName, std::unique_ptr<THtScriptDebuggerVisualizer> visualizer)
  {
    fByName[typeName.toLower()] = THtVisualizerRec{typeName, std::move(visualizer)};
  }

  mutable std::mutex fMutex;
  std::unordered_map<QString, THtVisualizerRec> fByName;
};

TVisualizerRegistry& registry()
{
  // The language runs this initialization once, even when several threads arrive together.
  static TVisualizerRegistry instance;
  return instance;
}

} // namespace

void THtScriptDebugger::RegisterVisualizer(const QString& typeName,
                                           std::unique_ptr<THtScriptDebuggerVisualizer> visualizer)
{
  registry().Add(typeName, std::move(visualizer));
}

THtScriptDebuggerVisualizer* THtScriptDebugger::GetTypeVisualizer(const QString& typeName)
{
  return registry().Find(typeName);
}

THtScriptDebuggerVisualizer* THtScriptDebugger::GetVariableVisualizer(const TExVariable& variable)
{
  const TVariant& value = variable.FValue;
  if (!value.isObject())
    return GetTypeVisualizer(VisualizerTypeName(value.type()));
  TObject* object = nullptr;
  try {
    object = VarToObject(value);
  } catch (const Exception&) {
    return nullptr; // an object gone: nothing to render
  }
  if (!object)
    return nullptr;
  // A record is decided by its own type name alone; without a match the class walk below is not
  // tried.
  if (const auto* record = dynamic_cast<const THtRecordWrapper*>(object))
    return GetTypeVisualizer(record->TypeName);
  // The nearest class wins, so a descendant without its own visualizer gets that of its closest
  // registered ancestor.
  for (const TClassInfo* info = ClassInfoOf(object); info; info = info->Parent)
    if (THtScriptDebuggerVisualizer* visualizer = GetTypeVisualizer(info->Name))
      return visualizer;
  return nullptr;
}
