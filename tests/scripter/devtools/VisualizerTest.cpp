// The debugger visualizers: the HTML fragment each gives for values and fields, with texts
// from scripts escaped, and the registry that picks a visualizer for a type or a variable.
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ExVariable.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptDebugger.h"
#include "scripter/devtools/DebuggerVisualizers.h"
#include "scripter/lib/ScriptStringList.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A class family with declared fields of every kind an object table tells apart: the base
// declares one field, the middle class the rest, the leaf none.
class TGaugeBase : public TObject {
public:
  // The table of the base class is expected to show this 7.
  qint32 Tag = 7;
};

// The initial values are spelled out again in the expected HTML of gaugeRows and in several rows
// of FieldFragments, so a change here needs the same change there.
class TGauge : public TGaugeBase {
public:
  // Holds markup characters on purpose: they must come out as entities, not as tags.
  QString Caption = u"<b>Fuel & oil</b>"_s;
  qint32 Shade = 2; // dark orchid
  bool Enabled = true;
  qint32 Kind = 1;
  TObject* Buddy = nullptr;
  // Longer than the 100 characters a table cell shows, so the expected row ends after 100 of the
  // 150.
  QString Note = QString(150, u'n');
};

// A type of its own without fields, so that a table for it has to climb to its parent to find any.
class TGaugeLeaf : public TGauge {};

// The cast is unchecked: self must really be a T or derived from it. The getters below meet this
// as long as they are given objects of the class whose description holds them.
template <typename T> T* as(TObject* self)
{
  return static_cast<T*>(self);
}

// The description of one class of the family, filed for T.
template <typename T>
TClassInfo describe(const QString& name,
                    const TClassInfo& parent,
                    std::vector<TFieldInfo> fields,
                    std::vector<TEnumInfo> enums = {})
{
  // Parent is kept as an address, so the parent's description must outlive this one. The callers
  // pass references to descriptions that live in function statics.
  TClassInfo info;
  info.Name = name;
  info.Parent = &parent;
  info.Type = &typeid(T);
  info.Fields = std::move(fields);
  info.Enums = std::move(enums);
  return info;
}

const TClassInfo& gaugeBaseInfo()
{
  // The static makes the description once, on the first call. Evaluating its arguments calls the
  // parent's function first, so a parent is described before its child.
  static const TFiledClass filed(describe<TGaugeBase>(
      u"TGaugeBase"_s,
      TObjectClassInfo(),
      {{u"Tag"_s, u"integer"_s, [](TObject* o) { return TVariant(as<TGaugeBase>(o)->Tag); }, nullptr}}));
  return filed.Info;
}

const TClassInfo& gaugeInfo()
{
  // The order of the fields is the order of the rows in gaugeRows. "Cells" and "Broken" have no
  // member behind them: the first returns an empty value and is shown as "(array)" on the strength
  // of its type name, the second throws so that the error text, itself with markup characters,
  // lands in the cell. The enumeration turns Kind 1 into "gkFlat".
  static const TFiledClass filed(describe<TGauge>(
      u"TGauge"_s,
      gaugeBaseInfo(),
      {
          {u"Caption"_s, u"string"_s, [](TObject* o) { return TVariant(as<TGauge>(o)->Caption); }, nullptr},
          {u"Shade"_s, u"TColor"_s, [](TObject* o) { return TVariant(as<TGauge>(o)->Shade); }, nullptr},
          {u"Enabled"_s, u"boolean"_s, [](TObject* o) { return TVariant(as<TGauge>(o)->Enabled); }, nullptr},
          {u"Kind"_s, u"TGaugeKind"_s, [](TObject* o) { return TVariant(as<TGauge>(o)->Kind); }, nullptr},
          {u"Buddy"_s, u"TObject"_s, [](TObject* o) { return VarFromObject(as<TGauge>(o)->Buddy); }, nullptr},
          {u"Cells"_s, u"array[0..3] of integer"_s, [](TObject*) { return TVariant(); }, nullptr},
          {u"Note"_s, u"string"_s, [](TObject* o) { return TVariant(as<TGauge>(o)->Note); }, nullptr},
          {u"Broken"_s,
           u"integer"_s,
           [](TObject*) -> TVariant { throw Exception(u"Cannot read <Broken>"_s); },
           nullptr},
      },
      {{u"TGaugeKind"_s, {u"gkRound"_s, u"gkFlat"_s}}}));
  return filed.Info;
}

const TClassInfo& gaugeLeafInfo()
{
  // The empty field list still gives the leaf a description, which links its run-time type to
  // TGauge.
  static const TFiledClass filed(describe<TGaugeLeaf>(u"TGaugeLeaf"_s, gaugeInfo(), {}));
  return filed.Info;
}

// Searches TGauge's own fields, not the inherited "Tag", and compares names with case. The
// reference stays valid because the description is static.
const TFieldInfo& gaugeField(const QString& name)
{
  for (const TFieldInfo& field : gaugeInfo().Fields)
    if (field.Name == name)
      return field;
  // A mistyped name in a test row ends in an exception, as there is no field to refer to.
  throw Exception(u"no field "_s + name);
}

// The rows of TGauge's own fields, for a gauge whose Buddy is buddy.
QString gaugeRows(TObject* buddy)
{
  // The field is declared as TObject, but the link's text names the class of the object it holds.
  // The address of the link depends on the object, so it has to be asked for at run time.
  const QString buddyCell =
      buddy ? u"<a href=\"%1\">(TGaugeBase)</a>"_s.arg(THtScriptDebuggerObjectVisualizer::ObjectLink(buddy)) : u"nil"_s;
  // The swatch and the number show one colour in opposite byte orders: 9932CC in the HTML is red,
  // green, blue, while $00CC3299 has blue first.
  return u"<tr><td>Caption</td><td>&lt;b&gt;Fuel &amp; oil&lt;/b&gt;</td></tr>"
         u"<tr><td>Shade</td><td><span style=\"display:inline-block;width:10px;height:11px;"
         u"background-color:#9932CC\"></span> $00CC3299</td></tr>"
         u"<tr><td>Enabled</td><td><input type=\"checkbox\" disabled checked></td></tr>"
         u"<tr><td>Kind</td><td>gkFlat</td></tr>"
         u"<tr><td>Buddy</td><td>"_s
         + buddyCell
         + u"</td></tr>"
           u"<tr><td>Cells</td><td>(array)</td></tr>"
           u"<tr><td>Note</td><td>"_s
         + QString(100, u'n')
         + u"</td></tr>"
           u"<tr><td>Broken</td><td>Cannot read &lt;Broken&gt;</td></tr>"_s;
}

// %1 is the level, counted from the object's own class, that the link leads to.
const QString kBaseLink = u"<tr><td colspan=\"2\"><a href=\"level:%1\">TGaugeBase</a></td></tr>"_s;

struct TObjectRow {
  const char* Name;
  // How many classes to climb from the object's own class before looking for fields.
  qint32 Level;
  bool WithBuddy;
  // A function and not a text, because the link to the buddy can be built only once the buddy of
  // that row exists.
  std::function<QString(TObject* buddy)> Expected;
};

TEST(VisualizerTest, ObjectTables)
{
  // Called for its side effect: it describes the leaf and, through the parent references, TGauge
  // and TGaugeBase, so the visualizer can find them from the object.
  gaugeLeafInfo();
  // The levels run leaf 0, TGauge 1, TGaugeBase 2. From 0 the leaf has no fields, so the table
  // moves on to level 1, and its link to the base therefore says 2, not 1. Asking for level 1
  // gives the same table. Level 2 shows Tag and no further link, and level 9 stops at the root,
  // whose table is empty.
  const std::vector<TObjectRow> rows = {
      // The leaf declares nothing: its parent's fields, with a link to the base.
      {"leaf_shows_nearest_fields",
       0,
       false,
       [](TObject*) -> QString { return u"<table>"_s + kBaseLink.arg(2) + gaugeRows(nullptr) + u"</table>"_s; }},
      {"object_field_links",
       0,
       true,
       [](TObject* buddy) -> QString { return u"<table>"_s + kBaseLink.arg(2) + gaugeRows(buddy) + u"</table>"_s; }},
      {"one_level_up_lands_on_the_same_class",
       1,
       false,
       [](TObject*) -> QString { return u"<table>"_s + kBaseLink.arg(2) + gaugeRows(nullptr) + u"</table>"_s; }},
      {"base_class_has_no_link",
       2,
       false,
       [](TObject*) -> QString { return u"<table><tr><td>Tag</td><td>7</td></tr></table>"_s; }},
      {"past_the_root_stops_at_the_root", 9, false, [](TObject*) -> QString { return u"<table></table>"_s; }},
  };
  for (const TObjectRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // Both objects are made anew for each row, so a Buddy set by one row does not leak into the
    // next. Expected gets the address in every row, but the rows without a buddy ignore it.
    TGaugeBase buddy;
    TGaugeLeaf gauge;
    if (row.WithBuddy)
      gauge.Buddy = &buddy;
    TExVariable variable(u"g"_s);
    variable.SetAsObject(&gauge);
    THtScriptDebuggerObjectVisualizer visualizer;
    EXPECT_EQ(visualizer.GetVariableValue(variable, row.Level), row.Expected(&buddy));
  }
}

TEST(VisualizerTest, ObjectLinksNameLiveObjectsOnly)
{
  auto gauge = std::make_unique<TGauge>();
  // The link is taken while the gauge lives and used again after its end: the text outlasts the
  // object, so resolving it must notice that the object is gone and give nullptr.
  const QString link = THtScriptDebuggerObjectVisualizer::ObjectLink(gauge.get());
  EXPECT_EQ(THtScriptDebuggerObjectVisualizer::LinkedObject(link), gauge.get());
  gauge.reset();
  EXPECT_EQ(THtScriptDebuggerObjectVisualizer::LinkedObject(link), nullptr);
  // The other form of link in the tables, a level, names no object.
  EXPECT_EQ(THtScriptDebuggerObjectVisualizer::LinkedObject(u"level:2"_s), nullptr);
}

struct TVariableRow {
  const char* Name;
  // A factory, since the rows are copied into a vector and a unique_ptr cannot be copied. It also
  // gives each row a fresh visualizer.
  std::function<std::unique_ptr<THtScriptDebuggerVisualizer>()> Visualizer;
  TVariant Value;
  QString Expected;
};

std::unique_ptr<THtScriptDebuggerVisualizer> baseVisualizer()
{
  return std::make_unique<THtScriptDebuggerVisualizer>();
}

std::unique_ptr<THtScriptDebuggerVisualizer> listVisualizer()
{
  return std::make_unique<THtScriptDebuggerStringListVisualizer>();
}

std::unique_ptr<THtScriptDebuggerVisualizer> objectVisualizer()
{
  return std::make_unique<THtScriptDebuggerObjectVisualizer>();
}

TEST(VisualizerTest, VariableFragments)
{
  TStringList lines;
  // 25 lines are more than the fragment shows. The second one carries tags, quotes and an
  // ampersand to check the escaping of list lines.
  for (qint32 i = 0; i < 25; ++i)
    lines.Add(i == 1 ? u"<i>\"a\" & b</i>"_s : u"line %1"_s.arg(i));
  QString listHtml;
  for (qint32 i = 0; i < 21; ++i)
    listHtml += u"<span style=\"color:blue\">%1</span> %2<br>"_s.arg(i).arg(
        i == 1 ? u"&lt;i&gt;&quot;a&quot; &amp; b&lt;/i&gt;"_s : u"line %1"_s.arg(i));
  TStringList empty;
  // A live object that is not a string list: the list visualizer must answer "nil" as it does for
  // no object.
  TGaugeBase notAList;
  gaugeBaseInfo();
  // 201 characters with "<" as the 200th. Cutting first leaves 199 x and "<", which becomes "&lt;"
  // whole. Escaping first would make the cut fall inside the entity.
  const QString cutAtEntity = QString(199, u'x') + u"<>"_s;

  // The object values refer to the locals above, which therefore have to live until the loop is
  // done.
  const std::vector<TVariableRow> rows = {
      {"text_escaped", baseVisualizer, TVariant(u"<a & \"b\">"_s), u"<b>v</b>: &lt;a &amp; &quot;b&quot;&gt;"_s},
      {"text_cut_to_200", baseVisualizer, TVariant(QString(250, u'x')), u"<b>v</b>: "_s + QString(200, u'x')},
      {"cut_before_escaping", baseVisualizer, TVariant(cutAtEntity), u"<b>v</b>: "_s + QString(199, u'x') + u"&lt;"_s},
      {"number", baseVisualizer, TVariant(42), u"<b>v</b>: 42"_s},
      {"empty_value", baseVisualizer, TVariant(), u"<b>v</b>: "_s},
      {"null_value", baseVisualizer, TVariant::null(), u"<b>v</b>: "_s},
      {"string_list_first_lines", listVisualizer, VarFromObject(&lines), listHtml},
      {"empty_string_list", listVisualizer, VarFromObject(&empty), QString()},
      {"string_list_of_nil", listVisualizer, VarFromObject(nullptr), u"nil"_s},
      {"string_list_of_another_object", listVisualizer, VarFromObject(&notAList), u"nil"_s},
      {"object_nil", objectVisualizer, VarFromObject(nullptr), u"nil"_s},
      {"object_of_a_number", objectVisualizer, TVariant(5), u"nil"_s},
  };
  for (const TVariableRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TExVariable variable(u"v"_s);
    variable.FValue = row.Value;
    EXPECT_EQ(row.Visualizer()->GetVariableValue(variable, 0), row.Expected);
  }
}

TEST(VisualizerTest, VariableValueReadsThroughTheReadHook)
{
  // Declared outside the loop because the variables are linked to it by address.
  TExVariableEvents events;
  // Overwrites the held value, so the result tells whether the hook ran before the value was read:
  // "fresh" if it did, "stale" if not.
  events.OnGetVar = [](TExVariable& variable) { variable.FValue = TVariant(u"fresh"_s); };
  const struct {
    const char* Name;
    bool IsTemp;
    QString Expected;
  } rows[] = {
      {"variable_refreshed", false, u"<b>v</b>: fresh"_s},
      {"temporary_as_held", true, u"<b>v</b>: stale"_s},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    // The third argument marks the variable as temporary, and for such a one the linked hook must
    // not replace the value.
    TExVariable variable(u"v"_s, 0, row.IsTemp);
    variable.FValue = TVariant(u"stale"_s);
    variable.LinkEvents(&events);
    EXPECT_EQ(THtScriptDebuggerVisualizer().GetVariableValue(variable, 0), row.Expected);
  }
}

TEST(VisualizerTest, FieldFragments)
{
  // %1 is the colour in HTML order, %2 the same colour as eight hex digits with blue before red.
  const QString swatch =
      u"<span style=\"display:inline-block;width:10px;height:11px;background-color:#%1\"></span> $%2"_s;
  // Set changes a fresh gauge before its field is read, and an empty one keeps the initial values.
  // Shade is an index and not a colour: 2 gives 9932CC. 144 and 300 both give a black swatch, and
  // the number $20000000 is what tells them from the real black of index 0.
  const struct {
    const char* Name;
    const char* Field;
    std::function<void(TGauge&)> Set;
    QString Expected;
  } rows[] = {
      {"colour_of_the_palette", "Shade", [](TGauge&) {}, swatch.arg(u"9932CC"_s, u"00CC3299"_s)},
      {"colour_black", "Shade", [](TGauge& g) { g.Shade = 0; }, swatch.arg(u"000000"_s, u"00000000"_s)},
      {"colour_default", "Shade", [](TGauge& g) { g.Shade = 144; }, swatch.arg(u"000000"_s, u"20000000"_s)},
      {"colour_beyond_the_palette", "Shade", [](TGauge& g) { g.Shade = 300; }, swatch.arg(u"000000"_s, u"20000000"_s)},
      {"boolean_true", "Enabled", [](TGauge&) {}, u"<input type=\"checkbox\" disabled checked>"_s},
      {"boolean_false", "Enabled", [](TGauge& g) { g.Enabled = false; }, u"<input type=\"checkbox\" disabled>"_s},
      {"base_field_escaped", "Caption", [](TGauge&) {}, u"<b>Caption</b>: &lt;b&gt;Fuel &amp; oil&lt;/b&gt;"_s},
      {"base_field_error", "Broken", [](TGauge&) {}, u"<b>Broken</b>: Cannot read &lt;Broken&gt;"_s},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TGauge subject;
    row.Set(subject);
    const TFieldInfo& field = gaugeField(QString::fromLatin1(row.Field));
    // The choice goes by the declared type name of the field, not by its value. This is how two
    // integer members, Shade and Kind, can be shown differently.
    THtScriptDebuggerVisualizer* visualizer = THtScriptDebugger::GetTypeVisualizer(field.TypeName);
    THtScriptDebuggerVisualizer base;
    // A type without a visualizer of its own falls back to the plain one, which puts the field's
    // name in bold before the value. The colour and boolean fragments come without the name.
    EXPECT_EQ((visualizer ? visualizer : &base)->GetFieldValue(field, &subject), row.Expected);
  }
}

TEST(VisualizerTest, TypeNamesOfValues)
{
  // Several value types share one name: currency and double are both "single", and word and
  // longword are "integer". An empty name means there is no type to look up, which holds for byte,
  // boolean and single-byte text too.
  const struct {
    const char* Name;
    TVariant Value;
    QString Expected;
  } rows[] = {
      {"smallint", TVariant::smallint(3), u"integer"_s},
      {"integer", TVariant(3), u"integer"_s},
      {"word", TVariant::word(3), u"integer"_s},
      {"longword", TVariant(quint32(3)), u"integer"_s},
      {"single", TVariant::single(1.5f), u"single"_s},
      {"double", TVariant(1.5), u"single"_s},
      {"currency", TVariant::currencyScaled(15000), u"single"_s},
      {"date", TVariant::date(1.0), u"tdatetime"_s},
      {"unicode_text", TVariant(u"a"_s), u"string"_s},
      {"single_byte_text", TVariant::ansiString("a"), QString()},
      {"boolean", TVariant(true), QString()},
      {"byte", TVariant::byte(3), QString()},
      {"empty", TVariant(), QString()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(VisualizerTypeName(row.Value.type()), row.Expected);
  }
}

TEST(VisualizerTest, RegistryPicksByTypeAndClass)
{
  // The leaf has no visualizer filed for it, so the search has to climb its described ancestors up
  // to TObject.
  gaugeLeafInfo();
  TStringList lines;
  TGaugeLeaf gauge;
  // The bytes are left empty because the choice depends on the record's type name alone.
  THtRecordWrapper colourRecord(u"TColor"_s, QByteArray());
  THtRecordWrapper otherRecord(u"TBounds"_s, QByteArray());
  const struct {
    const char* Name;
    TVariant Value;
    // Some names are written in another case than the class has, so the rows also check that the
    // registry ignores case.
    const char16_t* Filed; // nullptr: none
  } rows[] = {
      {"string_list_by_its_class", VarFromObject(&lines), u"tstringlist"},
      {"object_by_the_root_class", VarFromObject(&gauge), u"TOBJECT"},
      {"record_by_its_type_name", VarFromObject(&colourRecord), u"TColor"},
      {"record_without_visualizer", VarFromObject(&otherRecord), nullptr},
      {"nil", VarFromObject(nullptr), nullptr},
      {"integer_not_filed", TVariant(3), nullptr},
      {"boolean_value", TVariant(true), nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TExVariable variable(u"v"_s);
    variable.FValue = row.Value;
    THtScriptDebuggerVisualizer* expected =
        row.Filed ? THtScriptDebugger::GetTypeVisualizer(QString::fromUtf16(row.Filed)) : nullptr;
    // Without this check a name that is not filed would make expected null, and the comparison
    // below would pass if the variable had no visualizer either.
    if (row.Filed) {
      ASSERT_NE(expected, nullptr);
    }
    EXPECT_EQ(THtScriptDebugger::GetVariableVisualizer(variable), expected);
  }
}

TEST(VisualizerTest, RegisteringReplacesTheVisualizerOfAName)
{
  auto first = std::make_unique<THtScriptDebuggerVisualizer>();
  // The registry takes over the object, so its address has to be noted before the move to compare
  // it later.
  THtScriptDebuggerVisualizer* firstPtr = first.get();
  // The registry is shared by all tests of the process and the entry stays in it, hence a type
  // name used nowhere else here.
  THtScriptDebugger::RegisterVisualizer(u"TVisualizerProbe"_s, std::move(first));
  EXPECT_EQ(THtScriptDebugger::GetTypeVisualizer(u"tvisualizerprobe"_s), firstPtr);
  auto second = std::make_unique<THtScriptDebuggerVisualizer>();
  THtScriptDebuggerVisualizer* secondPtr = second.get();
  // Another spelling of the same name replaces the entry instead of adding a second one. From here
  // on firstPtr must not be used, as its owner has given it up.
  THtScriptDebugger::RegisterVisualizer(u"TVISUALIZERPROBE"_s, std::move(second));
  EXPECT_EQ(THtScriptDebugger::GetTypeVisualizer(u"TVisualizerProbe"_s), secondPtr);
  EXPECT_EQ(THtScriptDebugger::GetTypeVisualizer(u"TNothingFiled"_s), nullptr);
}

TEST(VisualizerTest, PlainDebuggerOperationsAreAbstract)
{
  THtScriptDebugger debugger;
  // The window is the exception: a plain debugger answers that it has none, while the operations
  // below throw.
  EXPECT_EQ(debugger.Window(), nullptr);
  EXPECT_THROW(debugger.Paused(), Exception);
  EXPECT_THROW(debugger.GetStack(), Exception);
  EXPECT_THROW(debugger.Evaluate(u"1"_s), Exception);
}

} // namespace
