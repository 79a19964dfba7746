// The interpreter's script corpus: every tests/scripter/corpus/<feature>/<case>.pas runs as
// one test. A case states what it expects in comment lines:
//   // expect: <text>            the next line the script prints (print(...) joins its
//                                 arguments' texts with blanks)
//   // expect error: <text>      the error's first line, trailing blanks dropped
//   // expect error line N       the error's line (from 1)
//   // expect stack: <text>      the next line of the error's call-stack text
//   // expect warning: <text>    a warning of the main unit, in order
//   // expect loads: a, b        the units the providers were asked for, in order
//   // expect line text: <text>  the line the error shows (its unit's line at the error)
//   // breaks: LF CR             the program and its units break their lines with LF CR (a
//                                 line feed, then a carriage return), as generated room and
//                                 game programs do, instead of the file's line feeds
// Units live in the same file after the program: "//@unit name" starts a unit this
// engine's provider knows, "//@global-unit name" one only the global engine's provider
// knows; each runs to the next "//@" line or the end of the file.
//
// Asynchronous routines and timers run on a virtual main loop; a case ends once its workers
// have ended and what they left on the loop has run.
//
// Test-only routines registered on the global engine: print, vartype(x) (the type code),
// MakeError(text) (an exception object the engine owns), ErrorText (the message of the
// exception being handled), ThrowStd(text) (a C++ standard exception), MakeObject (a plain
// object the engine owns), HaltNow (sets the engine's halt flag), ThrowError(kind, text) (raises
// the system's error class named kind, for the errors a script cannot provoke by itself).
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/MainLoop.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/FileAccess.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptUnit.h"
#include "scripter/io/ScriptIniFile.h"
#include "scripter/io/ScriptZipFile.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

QString corpusDir()
{
  return QDir::cleanPath(QStringLiteral(VYND_TEST_DATA) + u"/../corpus"_s);
}

QStringList gOutput;

TVariant argument(TScriptStack& params, qint32 top, qint32 count, qint32 k)
{
  return TScriptArgs(params, top, count).Value(k);
}

void magicPrint(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  QStringList parts;
  for (qint32 k = 0; k < count; ++k)
    parts.append(varToStr(argument(params, top, count, k)));
  gOutput.append(parts.join(u' '));
}

void magicVarType(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  res = TVariant(qint32(count > 0 ? argument(params, top, count, 0).type() : 0));
}

void magicMakeError(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const QString text = count > 0 ? varToStr(argument(params, top, count, 0)) : QString();
  res = VarFromObject(engine->CreateObject(new EHtScriptException(text)));
}

void magicErrorText(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant& res)
{
  const auto* error = dynamic_cast<const Exception*>(engine->RunState.CurrentException);
  res = TVariant(error ? error->message() : QString());
}

void magicThrowStd(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  throw std::runtime_error(varToStr(argument(params, top, count, 0)).toStdString());
}

void magicThrowError(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  using TThrow = void (*)(const QString&);
  static const QHash<QString, TThrow> kErrors = {
      {u"EReadError"_s, [](const QString& text) { throw EReadError(text); }},
      {u"EFileReadError"_s,
       [](const QString& text) { throw EFileReadError(text, TFileReadFailure::TooLarge, u"too large"_s); }},
      {u"EWriteError"_s, [](const QString& text) { throw EWriteError(text); }},
      {u"EZDecompressionError"_s, [](const QString& text) { throw EZDecompressionError(text); }},
      {u"EPathError"_s, [](const QString& text) { throw EPathError(text); }},
      {u"ERangeError"_s, [](const QString& text) { throw ERangeError(text); }},
      {u"EMainLoopClosed"_s, [](const QString& text) { throw EMainLoopClosed(text); }},
      {u"EFOpenError"_s, [](const QString& text) { throw EFOpenError(text); }},
      {u"EInOutError"_s, [](const QString& text) { throw EInOutError(text); }},
      {u"EIniFileException"_s, [](const QString& text) { throw EIniFileException(text); }},
      {u"EZipException"_s, [](const QString& text) { throw EZipException(text); }},
  };
  const QString kind = varToStr(argument(params, top, count, 0));
  const auto found = kErrors.constFind(kind);
  if (found == kErrors.cend())
    throw std::invalid_argument("ThrowError: unknown error class");
  (*found)(varToStr(argument(params, top, count, 1)));
}

void magicMakeObject(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant& res)
{
  res = VarFromObject(engine->CreateObject(new TObject));
}

void magicHaltNow(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant&)
{
  engine->Halt();
}

void registerTestRoutines()
{
  static const bool registered = [] {
    THtScriptGlobal* global = GetScriptGlobal();
    global->RegisterMagicFunc(u"print"_s, magicPrint, -1, u"procedure print(values)"_s);
    global->RegisterMagicFunc(u"vartype"_s, magicVarType, 1, u"function vartype(x): integer"_s)->ResultType =
        varInteger;
    global->RegisterMagicFunc(u"MakeError"_s, magicMakeError, 1, u"function MakeError(s: string): TObject"_s)
        ->ResultType = varObject;
    global->RegisterMagicFunc(u"ErrorText"_s, magicErrorText, 0, u"function ErrorText: string"_s)->ResultType =
        varUString;
    global->RegisterMagicFunc(u"ThrowStd"_s, magicThrowStd, 1, u"procedure ThrowStd(s: string)"_s);
    global->RegisterMagicFunc(u"HaltNow"_s, magicHaltNow, 0, u"procedure HaltNow"_s);
    global->RegisterMagicFunc(u"ThrowError"_s, magicThrowError, 2, u"procedure ThrowError(Kind, Text: string)"_s);
    global->RegisterMagicFunc(u"MakeObject"_s, magicMakeObject, 0, u"function MakeObject: TObject"_s)->ResultType =
        varObject;
    return true;
  }();
  (void)registered;
}

// One case file, cut into its program, units and expectations.
struct TCorpusCase {
  QString Program;
  QHash<QString, QString> Units, GlobalUnits;
  QStringList Output, Stack, Warnings, Loads;
  QString Error;
  std::optional<QString> LineText;
  qint32 ErrorLine = -1;
  bool ExpectsError = false;
  bool LfCrBreaks = false;

  explicit TCorpusCase(const QString& text)
  {
    QString* target = &Program;
    QString unitName;
    QHash<QString, QString>* unitTable = nullptr;
    const auto flushUnit = [&] {
      if (unitTable)
        unitTable->insert(unitName, *target);
    };
    QString unitText;
    for (const QString& line : text.split(u'\n')) {
      const QString trimmed = line.trimmed();
      if (trimmed.startsWith(u"//@"_s)) {
        flushUnit();
        const QStringList words = trimmed.mid(3).split(u' ', Qt::SkipEmptyParts);
        unitTable = words.value(0) == u"global-unit"_s ? &GlobalUnits : words.value(0) == u"unit"_s ? &Units : nullptr;
        unitName = words.value(1);
        unitText.clear();
        target = unitTable ? &unitText : nullptr;
        continue;
      }
      if (target)
        target->append(line + u'\n');
      readExpectation(trimmed);
    }
    flushUnit();
    if (LfCrBreaks) {
      Program.replace(u"\n"_s, u"\n\r"_s);
      for (QString& unit : Units)
        unit.replace(u"\n"_s, u"\n\r"_s);
      for (QString& unit : GlobalUnits)
        unit.replace(u"\n"_s, u"\n\r"_s);
    }
  }

  void readExpectation(const QString& line)
  {
    const auto after = [&](const QString& prefix) { return line.mid(prefix.size()); };
    if (line.startsWith(u"// expect: "_s) || line == u"// expect:"_s)
      Output.append(after(u"// expect: "_s));
    else if (line.startsWith(u"// expect error: "_s)) {
      Error = after(u"// expect error: "_s);
      ExpectsError = true;
    } else if (line.startsWith(u"// expect error line "_s)) {
      ErrorLine = after(u"// expect error line "_s).toInt();
      ExpectsError = true;
    } else if (line.startsWith(u"// expect stack: "_s))
      Stack.append(after(u"// expect stack: "_s));
    else if (line.startsWith(u"// expect warning: "_s))
      Warnings.append(after(u"// expect warning: "_s));
    else if (line.startsWith(u"// expect loads: "_s))
      Loads = after(u"// expect loads: "_s).split(u", "_s);
    else if (line.startsWith(u"// expect line text: "_s))
      LineText = after(u"// expect line text: "_s);
    else if (line == u"// breaks: LF CR"_s)
      LfCrBreaks = true;
  }
};

// What a run gave.
struct TCorpusResult {
  QStringList Output, Stack, Warnings, Loads;
  QString Error;
  QString LineText;
  qint32 ErrorLine = -1;
  bool Failed = false;
};

TCorpusResult runCase(const TCorpusCase& corpusCase)
{
  TCorpusResult result;
  gOutput.clear();
  const auto provider = [&result](const QHash<QString, QString>& table) {
    return [&result, &table](THtScriptParser*, const QString& name, QString& text) {
      result.Loads.append(name);
      const auto found = table.constFind(name);
      if (found == table.cend())
        return false;
      text = *found;
      return true;
    };
  };
  THtScriptGlobal* global = GetScriptGlobal();
  global->OnGetUnit = provider(corpusCase.GlobalUnits);
  runOnLargeStack([&] {
    struct TLoopScope {
      TVirtualMainLoop Loop;
      TLoopScope() { SetScriptMainLoop(&Loop); }
      ~TLoopScope() { SetScriptMainLoop(nullptr); }
    } loopScope;
    THtScriptParser engine(corpusCase.Program);
    engine.OnGetUnit = provider(corpusCase.Units);
    try {
      engine.Run();
    } catch (const EHtScriptException& e) {
      result.Failed = true;
      const QStringList lines = e.message().split(u"\r\n"_s);
      result.Error = lines.first();
      while (result.Error.endsWith(u' '))
        result.Error.chop(1);
      for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
          result.Stack.append(lines[i]);
      result.ErrorLine = e.Line;
      result.LineText = e.LastLineText;
    } catch (const std::exception& e) {
      // Errors of the value model carry no position; the engine recorded the line.
      result.Failed = true;
      result.Error = QString::fromUtf8(e.what());
      result.ErrorLine = engine.RunState.ExceptionLine;
    } catch (const TScriptRaisedObject&) {
      result.Failed = true;
      result.Error = u"<raised object>"_s;
    }
    THtAsync::WaitForWorkers();
    loopScope.Loop.drain();
    const THtScriptWarnings& warnings = engine.MainUnit->Warnings();
    for (qsizetype i = 0; i < warnings.Count(); ++i)
      result.Warnings.append(warnings.Item(i).Message);
  });
  global->OnGetUnit = nullptr;
  result.Output = gOutput;
  return result;
}

// Cases the thread-sanitizer build leaves to the other builds. That build looks for data races
// between threads; these cases nest thousands of engines on one thread, and that sanitizer
// keeps the whole call stack of every allocation, so its memory grows with the square of the
// depth: past 24 GiB for the engine nesting case.
bool leftOutOfThisBuild(const std::string& path)
{
#if defined(__SANITIZE_THREAD__)
  constexpr std::array<std::string_view, 1> kLeftToOtherBuildsUnderThreadSanitizer{"limits/engine_nesting.pas"};
  return std::ranges::find(kLeftToOtherBuildsUnderThreadSanitizer, path)
         != kLeftToOtherBuildsUnderThreadSanitizer.end();
#else
  (void)path;
  return false;
#endif
}

class CorpusTest : public testing::TestWithParam<std::string> {};

TEST_P(CorpusTest, RunsAsExpected)
{
  if (leftOutOfThisBuild(GetParam()))
    GTEST_SKIP() << "nests too deeply for the thread sanitizer's memory; run by the other builds";
  registerTestRoutines();
  QFile file(corpusDir() + u'/' + QString::fromStdString(GetParam()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam();
  const TCorpusCase corpusCase(QString::fromUtf8(file.readAll()).remove(u'\r'));
  const TCorpusResult result = runCase(corpusCase);

  EXPECT_EQ(result.Output.join(u'\n').toStdString(), corpusCase.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(result.Failed, corpusCase.ExpectsError) << "error: " << result.Error.toStdString();
  if (!corpusCase.Error.isEmpty()) {
    EXPECT_EQ(result.Error.toStdString(), corpusCase.Error.toStdString());
  }
  if (corpusCase.ErrorLine >= 0) {
    EXPECT_EQ(result.ErrorLine, corpusCase.ErrorLine);
  }
  if (corpusCase.LineText) {
    EXPECT_EQ(result.LineText.toStdString(), corpusCase.LineText->toStdString()) << "line text";
  }
  if (!corpusCase.Stack.isEmpty()) {
    EXPECT_EQ(result.Stack.join(u'\n').toStdString(), corpusCase.Stack.join(u'\n').toStdString()) << "call stack";
  }
  EXPECT_EQ(result.Warnings.join(u'\n').toStdString(), corpusCase.Warnings.join(u'\n').toStdString()) << "warnings";
  if (!corpusCase.Loads.isEmpty()) {
    EXPECT_EQ(result.Loads.join(u", "_s).toStdString(), corpusCase.Loads.join(u", "_s).toStdString()) << "unit loads";
  }
}

std::vector<std::string> corpusCases()
{
  std::vector<std::string> cases;
  QDirIterator it(corpusDir(), {u"*.pas"_s}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    cases.push_back(QDir(corpusDir()).relativeFilePath(it.next()).toStdString());
  std::sort(cases.begin(), cases.end());
  return cases;
}

std::string caseName(const testing::TestParamInfo<std::string>& info)
{
  std::string_view path = info.param;
  path.remove_suffix(4); // ".pas"
  return test_rows::rowName(path);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CorpusTest, testing::ValuesIn(corpusCases()), caseName);

} // namespace
