// The visualizers a script debugger renders values with, each giving an HTML fragment: the
// base (name and value as text), objects (a table of their declared fields), string lists,
// colours and booleans. Texts that come from scripts are HTML-escaped. Any thread; a
// visualizer keeps no state.
#pragma once

#include "core/Variant.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class TExVariable;
class TObject;
struct TFieldInfo;

class THtScriptDebuggerVisualizer {
public:
  THtScriptDebuggerVisualizer() = default;
  THtScriptDebuggerVisualizer(const THtScriptDebuggerVisualizer&) = delete;
  THtScriptDebuggerVisualizer& operator=(const THtScriptDebuggerVisualizer&) = delete;
  virtual ~THtScriptDebuggerVisualizer() = default;

  // "<b>", the name, "</b>: " and the value as text cut to kVariableTextLength characters
  // (nothing for Empty and Null). Reads the variable through its read hook unless it is a
  // temporary; level is how many base classes up an object is shown.
  virtual QString GetVariableValue(TExVariable& variable, qint32 level);
  // "<b>", the field's name, "</b>: " and the value owner's field holds, as text.
  virtual QString GetFieldValue(const TFieldInfo& field, TObject* owner);

  // A variable's value is cut to this many characters: enough to recognise it in a hint.
  static constexpr qsizetype kVariableTextLength = 200;
};

// An object as a table of the fields its class declares (see the .cpp for the rows).
class THtScriptDebuggerObjectVisualizer : public THtScriptDebuggerVisualizer {
public:
  QString GetVariableValue(TExVariable& variable, qint32 level) override;

  // The table of object's fields, level base classes up and further up while a class
  // declares none; "nil" for no object.
  static QString ObjectTable(TObject* object, qint32 level);
  // The link a table gives to an object: GetDebugObject renders the object it names.
  static QString ObjectLink(const TObject* object);
  // The live object a link names; nullptr when it names none (any more).
  static TObject* LinkedObject(const QString& link);

  // A field's value is cut to this many characters: the table keeps one line per field.
  static constexpr qsizetype kFieldTextLength = 100;
};

// The first lines of a string list, each after its index; "nil" for anything else.
class THtScriptDebuggerStringListVisualizer : public THtScriptDebuggerVisualizer {
public:
  QString GetVariableValue(TExVariable& variable, qint32 level) override;
  QString GetFieldValue(const TFieldInfo& field, TObject* owner) override;

  static QString LinesOf(TObject* object);

  // Lines shown: a preview, the rest is one Evaluate away.
  static constexpr qint32 kShownLines = 21;
};

// A palette colour as a swatch and its native value in hexadecimal.
class THtScriptDebuggerColorVisualizer : public THtScriptDebuggerVisualizer {
public:
  QString GetFieldValue(const TFieldInfo& field, TObject* owner) override;
};

// A read-only check box, ticked for true.
class THtScriptDebuggerBooleanVisualizer : public THtScriptDebuggerVisualizer {
public:
  QString GetFieldValue(const TFieldInfo& field, TObject* owner) override;
};

// The type name the visualizer of a value that is no object is filed under, by its type code:
// "integer" (codes 2, 3, 18, 19), "single" (4 to 6), "tdatetime" (7), "string" (258); empty
// for every other code.
QString VisualizerTypeName(TVarType code);

// One entry of the visualizer registry; it owns its visualizer.
struct THtVisualizerRec {
  QString Name; // the type name as filed
  std::unique_ptr<THtScriptDebuggerVisualizer> Visualizer;
};
