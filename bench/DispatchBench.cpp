// Calls of a native method from a script, 10^6 per iteration, beside Lua 5.4 calling a
// table's method as often: once through a by-name member handler, once through a described
// method (the cached binding). Goal: within 3x of Lua.
#include "bench/LuaAnchor.h"
#include "bench/PairedBench.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <QString>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An accumulator scripts call: Add(n) through its description, Bump(n) through its handler.
class TCounter : public TObject {
public:
  qint32 Add(qint32 n)
  {
    fTotal += n;
    return fTotal;
  }

  static const TClassInfo& ScriptClassInfo();

  qint32 fTotal = 0;
};

bool counterHandler(TMemberCall& call)
{
  if (!call.Instance || call.IsSetter || call.Args.Count() != 1
      || call.Name.compare(u"Bump"_s, Qt::CaseInsensitive) != 0)
    return false;
  call.Result = TVariant(static_cast<TCounter*>(call.Instance)->Add(call.Args.Integer(0)));
  return true;
}

const TClassInfo& TCounter::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TCounter>(u"TCounter"_s, u"bench"_s, &TObjectClassInfo())
                                     .Method<&TCounter::Add>(u"Add(n: integer): integer"_s)
                                     .Handler(&counterHandler)
                                     .Build());
  return filed.Info;
}

const char16_t kOurPrograms[] = uR"(
function ByHandler(n: integer): integer;
var
  i, s: integer;
begin
  s := 0;
  for i := 1 to n do
    s := c.Bump(1);
  result := s;
end;

function ByMethod(n: integer): integer;
var
  i, s: integer;
begin
  s := 0;
  for i := 1 to n do
    s := c.Add(1);
  result := s;
end;
)";

const char kLuaPrograms[] = R"(
local counter = { total = 0 }
function counter:add(n)
  self.total = self.total + n
  return self.total
end

function Calls(n)
  local s = 0
  for i = 1, n do
    s = counter:add(1)
  end
  return s
end
)";

constexpr int kCalls = 1'000'000;
// The smoke run under CTest only checks that every program runs.
constexpr int kSmokeDivisor = 100;

int calls()
{
  return benchSmokeRun() ? kCalls / kSmokeDivisor : kCalls;
}

std::unique_ptr<TCounter> gCounter;
TLuaAnchor gAnchor;

void prepare()
{
  gCounter = std::make_unique<TCounter>();
  gAnchor.Open(kOurPrograms, kLuaPrograms, [](THtScriptParser& engine) {
    engine.RegisterClass(TCounter::ScriptClassInfo());
    engine.SetObj(u"c"_s, gCounter.get(), u"TCounter"_s);
  });
}

void HandlerOurs(benchmark::State& state)
{
  gAnchor.RunOurs(state, u"ByHandler"_s, calls());
}
void MethodOurs(benchmark::State& state)
{
  gAnchor.RunOurs(state, u"ByMethod"_s, calls());
}
void CallsLua(benchmark::State& state)
{
  gAnchor.RunLua(state, "Calls", calls());
}

const TPair kPairs[] = {
    {"10^6 by handler", HandlerOurs, CallsLua, "lua"},
    {"10^6 by method", MethodOurs, CallsLua, "lua"},
};

} // namespace

int main(int argc, char** argv)
{
  const int code =
      runPairedBenchmarks(argc, argv, kPairs, benchmark::kMillisecond, "Member call time / Lua 5.4 time:", prepare);
  gAnchor.Close();
  gCounter.reset();
  return code;
}
