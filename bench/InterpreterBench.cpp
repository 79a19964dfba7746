// The interpreter beside Lua 5.4 on the same programs: recursive fib(27), a loop of 10^7
// integer additions, 10^5 string appends, 10^6 appends of one character (Lua: the same pieces
// joined by table.concat, Lua's linear way), 10^6 mod operations, 10^6 reads of a text's
// Length member, and the parse of a generated 5,000-line script (Lua: the same routines
// written in Lua, compiled without running). Each program is parsed once outside the timing;
// an iteration is one call from the host. Goals: fib, additions and mod within 1.5x of Lua,
// the 10^6 appends within 0.5x, Length within 2x, the parse within 2.5x.
//
// The "debugger" pairs run fib and the additions on a second engine with a debugger
// attached and a breakpoint on a line the programs never reach, so that every evaluation
// enters the debugger checkpoint; the plain pairs show what its gate costs a run without
// one (one test of the mode, one of the unit's breakpoint count).
#include "bench/LuaAnchor.h"
#include "bench/PairedBench.h"
#include "scripter/ScriptParser.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

const char16_t kOurPrograms[] = uR"(
function Fib(n: integer): integer;
begin
  if n < 2 then
    result := n
  else
    result := Fib(n - 1) + Fib(n - 2);
end;

function Adds(n: integer): integer;
var
  i, s: integer;
begin
  s := 0;
  for i := 1 to n do
    s := s + 1;
  result := s;
end;

function Appends(n: integer): integer;
var
  i: integer;
  s: string;
begin
  s := '';
  for i := 1 to n do
    s := s + 'x';
  result := n;
end;

function Mods(n: integer): integer;
var
  i, s: integer;
begin
  s := 0;
  for i := 1 to n do
    s := s + i mod 7;
  result := s;
end;

function Lengths(n: integer): integer;
var
  i, s: integer;
  t: string;
begin
  s := 0;
  t := 'abc';
  for i := 1 to n do
    s := s + t.Length;
  result := s;
end;

procedure Never;
begin
  Adds(1);
end;
)";

// The line of Never's body (0-based in kOurPrograms), which holds code and never runs.
constexpr qint32 kNeverLine = 54;

const char kLuaPrograms[] = R"(
function Fib(n)
  if n < 2 then return n end
  return Fib(n - 1) + Fib(n - 2)
end

function Adds(n)
  local s = 0
  for i = 1, n do
    s = s + 1
  end
  return s
end

function Appends(n)
  local s = ''
  for i = 1, n do
    s = s .. 'x'
  end
  return n
end

function Pieces(n)
  local t = {}
  for i = 1, n do
    t[#t + 1] = 'x'
  end
  return #table.concat(t)
end

function Mods(n)
  local s = 0
  for i = 1, n do
    s = s + i % 7
  end
  return s
end

function Lengths(n)
  local s = 0
  local t = 'abc'
  for i = 1, n do
    s = s + #t
  end
  return s
end
)";

constexpr int kFibArgument = 27;
constexpr int kAdditions = 10'000'000;
constexpr int kAppends = 100'000;
constexpr int kPieces = 1'000'000;
constexpr int kMods = 1'000'000;
constexpr int kLengths = 1'000'000;
constexpr int kParseLines = 5000;

// The smoke run under CTest (sanitizer builds included) only checks that every program
// runs: it divides the work by this.
constexpr int kSmokeDivisor = 100;
constexpr int kSmokeFibArgument = 15;

// The work of one iteration: the full size, or a sliver of it in the smoke run.
int work(int full)
{
  return benchSmokeRun() ? full / kSmokeDivisor : full;
}

TLuaAnchor gAnchor;
// A debugger that is attached and never asked to pause, and the engine it watches.
class TIdleDebugger : public THtScriptDebugger {};
TIdleDebugger gDebugger;
TLuaAnchor gDebugged;
QString gOurScript;
std::string gLuaScript;

// The same routines in both languages, eleven lines each, up to kParseLines lines.
void generateScripts()
{
  std::string ours, lua;
  for (int f = 0; int(std::count(ours.begin(), ours.end(), '\n')) < work(kParseLines); ++f) {
    // Appended rather than "F" + std::to_string(f): g++ 12 at -O3 reports a false overlap
    // (-Wrestrict) in the inlined insert of the latter.
    std::string name = "F";
    name += std::to_string(f);
    ours += "function " + name + "(a, b: integer): integer;\nvar\n  i, s: integer;\nbegin\n  s := 0;\n";
    ours += "  for i := 1 to a do\n    if (i mod 3) = 0 then\n      s := s + i * b\n    else\n      s := s - 1;\n";
    ours += "  result := s;\nend;\n";
    lua += "function " + name + "(a, b)\n  local s\n  s = 0\n  for i = 1, a do\n    if (i % 3) == 0 then\n";
    lua += "      s = s + i * b\n    else\n      s = s - 1\n    end\n  end\n  return s\nend\n";
  }
  gOurScript = QString::fromStdString(ours);
  gLuaScript = lua;
}

void prepare()
{
  gAnchor.Open(kOurPrograms, kLuaPrograms);
  gDebugged.Open(kOurPrograms, kLuaPrograms, [](THtScriptParser& engine) {
    engine.InstanceDebugger = &gDebugger;
    engine.Parse(); // the code-line map a breakpoint needs
    engine.Compile();
    if (!engine.AddBreakPoint(u"Program"_s, kNeverLine, 0, QString()))
      std::fprintf(stderr, "no code on the breakpoint's line\n");
  });
  generateScripts();
}

void runOurs(benchmark::State& state, const char16_t* name, int argument)
{
  gAnchor.RunOurs(state, QString::fromUtf16(name), argument);
}

void runLua(benchmark::State& state, const char* name, int argument)
{
  gAnchor.RunLua(state, name, argument);
}

void FibOurs(benchmark::State& state)
{
  runOurs(state, u"Fib", benchSmokeRun() ? kSmokeFibArgument : kFibArgument);
}
void FibLua(benchmark::State& state)
{
  runLua(state, "Fib", benchSmokeRun() ? kSmokeFibArgument : kFibArgument);
}
void AddsOurs(benchmark::State& state)
{
  runOurs(state, u"Adds", work(kAdditions));
}
void AddsLua(benchmark::State& state)
{
  runLua(state, "Adds", work(kAdditions));
}
void FibDebugged(benchmark::State& state)
{
  gDebugged.RunOurs(state, u"Fib"_s, benchSmokeRun() ? kSmokeFibArgument : kFibArgument);
}
void AddsDebugged(benchmark::State& state)
{
  gDebugged.RunOurs(state, u"Adds"_s, work(kAdditions));
}
void AppendsOurs(benchmark::State& state)
{
  runOurs(state, u"Appends", work(kAppends));
}
void AppendsLua(benchmark::State& state)
{
  runLua(state, "Appends", work(kAppends));
}

void ParseOurs(benchmark::State& state)
{
  for (auto _ : state) {
    THtScriptParser engine(gOurScript);
    engine.Parse();
    engine.Compile();
  }
}

void ParseLua(benchmark::State& state)
{
  for (auto _ : state) {
    if (luaL_loadbuffer(gAnchor.Lua(), gLuaScript.data(), gLuaScript.size(), "generated") != LUA_OK)
      state.SkipWithError(lua_tostring(gAnchor.Lua(), -1));
    lua_pop(gAnchor.Lua(), 1);
  }
}

const TPair kPairs[] = {
    {"fib(27)", FibOurs, FibLua, "lua"},
    {"10^7 additions", AddsOurs, AddsLua, "lua"},
    {"10^5 appends", AppendsOurs, AppendsLua, "lua"},
    {"10^6 appends",
     [](benchmark::State& state) { runOurs(state, u"Appends", work(kPieces)); },
     [](benchmark::State& state) { runLua(state, "Pieces", work(kPieces)); },
     "lua"},
    {"10^6 mod",
     [](benchmark::State& state) { runOurs(state, u"Mods", work(kMods)); },
     [](benchmark::State& state) { runLua(state, "Mods", work(kMods)); },
     "lua"},
    {"10^6 s.Length",
     [](benchmark::State& state) { runOurs(state, u"Lengths", work(kLengths)); },
     [](benchmark::State& state) { runLua(state, "Lengths", work(kLengths)); },
     "lua"},
    {"fib(27) debugger", FibDebugged, FibLua, "lua"},
    {"10^7 additions debugger", AddsDebugged, AddsLua, "lua"},
    {"parse 5,000 lines", ParseOurs, ParseLua, "lua"},
};

} // namespace

int main(int argc, char** argv)
{
  const int code =
      runPairedBenchmarks(argc, argv, kPairs, benchmark::kMillisecond, "Interpreter time / Lua 5.4 time:", prepare);
  gDebugged.Close();
  gAnchor.Close();
  return code;
}
