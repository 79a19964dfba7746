// Fuzz target of the engine: every input is a program that is parsed and run with a limit
// on the statements it may run, and parsed and compiled once more in tolerant mode (errors
// become warnings, so nothing unwinds the parsers and every parse must end by itself). Script errors and errors of the value model may escape the
// run (they are the script's own); anything else, a crash, a hang or a sanitizer report is
// a finding.
//
// Built twice: fuzz_parse_run registers the engine's groups and the standard library's alone
// (VYND_FUZZ_LIBRARY_PARTS Standard), so that the parser's target links none of the outside
// libraries of io and web; fuzz_script_library registers the whole library, so that scripts
// reach documents, files and archives as well.
#include "core/Exception.h"
#include "core/ScriptException.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibraryOrder.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Statements and loop iterations one input may run: enough to reach deep into loops and
// recursion, few enough that every input ends quickly.
constexpr qint64 kStepLimit = 2000;

// Inputs are cut here: longer programs exercise nothing new and only slow the search.
constexpr size_t kMaxInput = 4096;

void parseAndRun(const QString& text)
{
  THtScriptParser engine(text);
  evalContext().StepLimit = kStepLimit;
  try {
    engine.Run();
  } catch (const Exception&) {
  } catch (const std::exception&) {
  } catch (const TScriptRaisedObject&) {
  }
  evalContext().StepLimit = -1;
}

void parseTolerant(const QString& text)
{
  THtScriptParser engine(text);
  engine.TolerantMode = true;
  try {
    engine.Parse();
    engine.Compile();
  } catch (const Exception&) {
  } catch (const std::exception&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // The built-in groups, once, without Sleep: a script may sleep as long as it asks, which the
  // fuzzer would take for a hang.
  static const bool noSleep = [] {
    RegisterScriptGroups<TScriptLibraryParts::VYND_FUZZ_LIBRARY_PARTS>(*GetScriptGlobal());
    return GetScriptGlobal()->UnregisterFunc(QStringLiteral("Sleep"));
  }();
  (void)noSleep;
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size < kMaxInput ? size : kMaxInput));
  // Deep recursion of a script needs the stack a script thread gets.
  runOnLargeStack([&] {
    parseAndRun(text);
    parseTolerant(text);
  });
  return 0;
}
