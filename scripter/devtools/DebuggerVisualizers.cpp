// The visualizers' HTML fragments. Every text that a script could have set (values, lines,
// messages) is HTML-escaped after it is cut, so that no entity is ever cut in half.
//
// Decisions where the text leaves room:
// - A value that cannot be read or shown as text (its getter or conversion raises) shows the
//   error's message in its place, in every visualizer.
// - An object table's first row links to the nearest ancestor that declares fields; a class
//   without such an ancestor has no first row. A link is "level:N" for an ancestor (N base
//   classes up from the object's class) and ObjectLink for an object field.
// - The colour swatch shows the palette colour's native value, "$" and eight hexadecimal
//   digits; a value outside the palette shows as the owner's default colour.
#include "scripter/devtools/DebuggerVisualizers.h"

#include "core/Exception.h"
#include "core/NamedColors.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ExVariable.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptDebugger.h"
#include "scripter/ScriptStrings.h"

using namespace Qt::StringLiterals;

namespace {

QString escaped(const QString& text)
{
  return text.toHtmlEscaped();
}

// The value as text cut to limit characters, or the message of the error that reading it
// raised.
QString valueText(const TVariant& value, qsizetype limit)
{
  try {
    return escaped(varToStr(value).left(limit));
  } catch (const Exception& error) {
    return escaped(error.message());
  }
}

// The field's value in owner; the getter's error propagates.
TVariant fieldValue(const TFieldInfo& field, TObject* owner)
{
  return field.Getter ? field.Getter(owner) : TVariant();
}

// The object a value holds; nullptr for nil, a dead object and anything but an object value.
TObject* objectOf(const TVariant& value)
{
  if (!value.isObject())
    return nullptr;
  try {
    return VarToObject(value);
  } catch (const Exception&) {
    return nullptr;
  }
}

// The enumeration of that type name in the class or one of its ancestors; nullptr when none.
const TEnumInfo* enumOf(const TClassInfo* info, const QString& typeName)
{
  for (; info; info = info->Parent)
    for (const TEnumInfo& e : info->Enums)
      if (e.Name.compare(typeName, Qt::CaseInsensitive) == 0)
        return &e;
  return nullptr;
}

// One table row's value cell for a field of object (whose class is info).
QString fieldCell(const TFieldInfo& field, TObject* object, const TClassInfo* info)
{
  if (field.TypeName.startsWith(u"array"_s, Qt::CaseInsensitive))
    return u"(array)"_s;
  TVariant value;
  try {
    value = fieldValue(field, object);
  } catch (const Exception& error) {
    return escaped(error.message());
  }
  if (value.isObject()) {
    TObject* held = objectOf(value);
    if (!held)
      return u"nil"_s;
    return u"<a href=\"%1\">(%2)</a>"_s.arg(THtScriptDebuggerObjectVisualizer::ObjectLink(held),
                                            escaped(ClassInfoOf(held)->Name));
  }
  if (const TEnumInfo* e = enumOf(info, field.TypeName)) {
    try {
      const qint32 ordinal = varToInteger(value);
      if (ordinal >= 0 && ordinal < e->Values.size())
        return escaped(e->Values.at(ordinal));
    } catch (const Exception& error) {
      return escaped(error.message());
    }
  }
  if (THtScriptDebuggerVisualizer* visualizer = THtScriptDebugger::GetTypeVisualizer(field.TypeName)) {
    try {
      return visualizer->GetFieldValue(field, object);
    } catch (const Exception& error) {
      return escaped(error.message());
    }
  }
  return valueText(value, THtScriptDebuggerObjectVisualizer::kFieldTextLength);
}

} // namespace

QString VisualizerTypeName(TVarType code)
{
  switch (code) {
  case varSmallint:
  case varInteger:
  case varWord:
  case varLongWord: return u"integer"_s;
  case varSingle:
  case varDouble:
  case varCurrency: return u"single"_s;
  case varDate: return u"tdatetime"_s;
  case varUString: return u"string"_s;
  default: return {};
  }
}

QString THtScriptDebuggerVisualizer::GetVariableValue(TExVariable& variable, qint32)
{
  const TVariant value = variable.GetValue();
  const QString text = value.isEmpty() || value.isNull() ? QString() : valueText(value, kVariableTextLength);
  return u"<b>%1</b>: %2"_s.arg(escaped(variable.Name), text);
}

QString THtScriptDebuggerVisualizer::GetFieldValue(const TFieldInfo& field, TObject* owner)
{
  QString text;
  try {
    text = valueText(fieldValue(field, owner), kVariableTextLength);
  } catch (const Exception& error) {
    text = escaped(error.message());
  }
  return u"<b>%1</b>: %2"_s.arg(escaped(field.Name), text);
}

QString THtScriptDebuggerObjectVisualizer::GetVariableValue(TExVariable& variable, qint32 level)
{
  return ObjectTable(objectOf(variable.GetValue()), level);
}

QString THtScriptDebuggerObjectVisualizer::ObjectTable(TObject* object, qint32 level)
{
  if (!object)
    return u"nil"_s;
  // 1. The class shown: level base classes up (never past the root), then up while it
  //    declares no field.
  const TClassInfo* shown = ClassInfoOf(object);
  qint32 depth = 0;
  for (; depth < level && shown->Parent; ++depth)
    shown = shown->Parent;
  for (; shown->Fields.empty() && shown->Parent; ++depth)
    shown = shown->Parent;
  // 2. The link to the nearest ancestor that declares fields.
  QString html = u"<table>"_s;
  qint32 ancestorDepth = depth + 1;
  for (const TClassInfo* ancestor = shown->Parent; ancestor; ancestor = ancestor->Parent, ++ancestorDepth)
    if (!ancestor->Fields.empty()) {
      html += u"<tr><td colspan=\"2\"><a href=\"level:%1\">%2</a></td></tr>"_s.arg(ancestorDepth)
                  .arg(escaped(ancestor->Name));
      break;
    }
  // 3. A row per declared field.
  for (const TFieldInfo& field : shown->Fields)
    html += u"<tr><td>%1</td><td>%2</td></tr>"_s.arg(escaped(field.Name), fieldCell(field, object, shown));
  return html + u"</table>"_s;
}

QString THtScriptDebuggerObjectVisualizer::ObjectLink(const TObject* object)
{
  return u"object:%1:%2"_s.arg(QString::number(quintptr(object), 16), QString::number(object->objectSerial()));
}

TObject* THtScriptDebuggerObjectVisualizer::LinkedObject(const QString& link)
{
  const QStringList parts = link.split(u':');
  if (parts.size() != 3 || parts.at(0) != u"object"_s)
    return nullptr;
  bool addressOk = false;
  bool serialOk = false;
  const quintptr address = parts.at(1).toULongLong(&addressOk, 16);
  const quint64 serial = parts.at(2).toULongLong(&serialOk);
  if (!addressOk || !serialOk || serial == 0)
    return nullptr;
  return TObject::liveObject(address, serial);
}

QString THtScriptDebuggerStringListVisualizer::GetVariableValue(TExVariable& variable, qint32)
{
  return LinesOf(objectOf(variable.GetValue()));
}

QString THtScriptDebuggerStringListVisualizer::GetFieldValue(const TFieldInfo& field, TObject* owner)
{
  return LinesOf(objectOf(fieldValue(field, owner)));
}

QString THtScriptDebuggerStringListVisualizer::LinesOf(TObject* object)
{
  const auto* list = dynamic_cast<const TStrings*>(object);
  if (!list)
    return u"nil"_s;
  QString html;
  const qint32 shown = std::min(list->Count(), kShownLines);
  for (qint32 i = 0; i < shown; ++i)
    html += u"<span style=\"color:blue\">%1</span> %2<br>"_s.arg(i).arg(escaped(list->Get(i)));
  return html;
}

QString THtScriptDebuggerColorVisualizer::GetFieldValue(const TFieldInfo& field, TObject* owner)
{
  const qint32 value = varToInteger(fieldValue(field, owner));
  const TColor index = value >= 0 && value < clrDefault ? TColor(value) : clrDefault;
  const TNativeColor native = NamedColorValue(index);
  const auto hex = [](quint32 colour, qsizetype digits) {
    return QString::number(colour, 16).rightJustified(digits, u'0').toUpper();
  };
  return u"<span style=\"display:inline-block;width:10px;height:11px;background-color:#%1\"></span> $%2"_s.arg(
      hex(SwapRedBlue(native), 6), hex(native, 8));
}

QString THtScriptDebuggerBooleanVisualizer::GetFieldValue(const TFieldInfo& field, TObject* owner)
{
  const bool ticked = varToBoolean(fieldValue(field, owner));
  return ticked ? u"<input type=\"checkbox\" disabled checked>"_s : u"<input type=\"checkbox\" disabled>"_s;
}
