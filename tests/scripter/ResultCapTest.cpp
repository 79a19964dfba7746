// The cap on a value's size holds for what every kind of routine gives a script, however it is
// registered: an argument-stack (magic) routine, a declared routine, and a member read through
// the by-name handler, a property getter or a field. Each row's routine gives a single-byte
// text one byte past the cap (its bytes never written, so the row costs no memory); the
// script meets "Out of memory" and its variable keeps its value.
#include "core/ObjectValue.h"
#include "core/ValueSize.h"
#include "core/VariantConvert.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/scripter/TestWidget.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TVariant oversized()
{
  return TVariant::ansiString(QByteArray(kMaxValueBytes + 1, Qt::Uninitialized));
}

void magicOversized(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
{
  res = oversized();
}

TVariant declaredOversized()
{
  return oversized();
}

struct TCapCase {
  const char* Name;
  const char16_t* Read;    // an expression that reads the oversized value
  void (*Place)(TWidget&); // puts the value where the widget serves it; nullptr: a routine gives it
};

void PrintTo(const TCapCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

const TCapCase kCases[] = {
    {"MagicRoutine", u"MagicOversized()", nullptr},
    {"DeclaredRoutine", u"DeclaredOversized()", nullptr},
    {"ByNameHandler",
     u"w.Title",
     [](TWidget& w) { w.fTitle = QString(kMaxValueBytes / qsizetype(sizeof(QChar)) + 1, Qt::Uninitialized); }},
    {"PropertyGetter", u"w.Data", [](TWidget& w) { w.fData = oversized(); }},
    {"Field", u"w.Note", [](TWidget& w) { w.Note = oversized(); }},
};

class ResultCapTest : public testing::TestWithParam<TCapCase> {};

TEST_P(ResultCapTest, ARoutineGivingMoreThanTheCapIsOutOfMemory)
{
  TWidget widget;
  if (GetParam().Place)
    GetParam().Place(widget);
  const QString script = u"got := 'kept'; try got := %1; except said := ExceptionMessage(); end;"_s.arg(
      QString::fromUtf16(GetParam().Read));
  THtScriptParser engine(script);
  engine.RegisterClass(TWidget::ScriptClassInfo());
  engine.RegisterMagicFunc(u"MagicOversized"_s, magicOversized, 0, u"function MagicOversized: string"_s);
  RegisterFunction<&declaredOversized>(engine, u"DeclaredOversized(): variant"_s);
  engine.SetObj(u"w"_s, &widget, u"TWidget"_s);
  engine.Run();
  EXPECT_EQ(varToStr(engine.GetVar(u"said"_s)), u"Out of memory"_s);
  EXPECT_EQ(varToStr(engine.GetVar(u"got"_s)), u"kept"_s);
}

INSTANTIATE_TEST_SUITE_P(Ways, ResultCapTest, testing::ValuesIn(kCases), test_rows::TNameFrom<&TCapCase::Name>());

} // namespace
