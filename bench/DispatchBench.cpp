// Calls of a native method from a script, 10^6 per iteration, beside Lua 5.4 calling a
// table's method as often: once through a by-name member handler, once through a described
// method (the cached binding). Goal: within 3x of Lua.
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

bool counterHandler(THtScriptParser*,
                    TObject* Instance,
                    const QString& MethodName,
                    TScriptStack& Params,
                    qint32 StackTop,
                    qint32 AParamCount,
                    bool IsSetter,
                    TVariant& Res)
{
  if (!Instance || IsSetter || AParamCount != 1 || MethodName.compare(u"Bump"_s, Qt::CaseInsensitive) != 0)
    return false;
  Res = TVariant(static_cast<TCounter*>(Instance)->Add(varToInteger(Params[size_t(StackTop)]->GetValue())));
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
std::unique_ptr<THtScriptParser> gEngine;
lua_State* gLua = nullptr;

void prepare()
{
  gCounter = std::make_unique<TCounter>();
  gEngine = std::make_unique<THtScriptParser>(QString::fromUtf16(kOurPrograms));
  gEngine->RegisterClass(TCounter::ScriptClassInfo());
  gEngine->SetObj(u"c"_s, gCounter.get(), u"TCounter"_s);
  gEngine->Run();
  gLua = luaL_newstate();
  luaL_openlibs(gLua);
  if (luaL_dostring(gLua, kLuaPrograms) != LUA_OK)
    std::fprintf(stderr, "lua: %s\n", lua_tostring(gLua, -1));
}

void runOurs(benchmark::State& state, const QString& routine)
{
  for (auto _ : state)
    benchmark::DoNotOptimize(gEngine->RunFunction(routine, {TVariant(qint32(calls()))}));
}

void runLua(benchmark::State& state)
{
  for (auto _ : state) {
    lua_getglobal(gLua, "Calls");
    lua_pushinteger(gLua, calls());
    if (lua_pcall(gLua, 1, 1, 0) != LUA_OK)
      state.SkipWithError(lua_tostring(gLua, -1));
    benchmark::DoNotOptimize(lua_tointeger(gLua, -1));
    lua_pop(gLua, 1);
  }
}

void HandlerOurs(benchmark::State& state)
{
  runOurs(state, u"ByHandler"_s);
}
void MethodOurs(benchmark::State& state)
{
  runOurs(state, u"ByMethod"_s);
}
void CallsLua(benchmark::State& state)
{
  runLua(state);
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
  gEngine.reset();
  gCounter.reset();
  if (gLua)
    lua_close(gLua);
  return code;
}
