// Calls of built-in routines from a script, 10^6 per iteration, beside Lua 5.4 calling its
// own library as often: a number routine (Abs beside math.abs), a text routine (AnsiUpperCase
// beside string.upper) and a member of a simple value (s.Length beside s:len()). The same
// goal as other native calls: within 3x of Lua.
#include "bench/PairedBench.h"
#include "scripter/ScriptParser.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <QString>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const char16_t kOurPrograms[] = uR"(
function Numbers(n: integer): double;
var
  i: integer;
  s: double;
begin
  s := 0;
  for i := 1 to n do
    s := s + Abs(-1.5);
  result := s;
end;

function Texts(n: integer): string;
var
  i: integer;
  s: string;
begin
  for i := 1 to n do
    s := AnsiUpperCase('abc');
  result := s;
end;

function Members(n: integer): integer;
var
  i, s: integer;
  t: string;
begin
  s := 0;
  t := 'abcdef';
  for i := 1 to n do
    s := s + t.Length;
  result := s;
end;
)";

const char kLuaPrograms[] = R"(
function Numbers(n)
  local s = 0
  for i = 1, n do
    s = s + math.abs(-1.5)
  end
  return s
end

function Texts(n)
  local s
  for i = 1, n do
    s = string.upper('abc')
  end
  return s
end

function Members(n)
  local s, t = 0, 'abcdef'
  for i = 1, n do
    s = s + t:len()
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

std::unique_ptr<THtScriptParser> gEngine;
lua_State* gLua = nullptr;

void prepare()
{
  gEngine = std::make_unique<THtScriptParser>(QString::fromUtf16(kOurPrograms));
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

void runLua(benchmark::State& state, const char* routine)
{
  for (auto _ : state) {
    lua_getglobal(gLua, routine);
    lua_pushinteger(gLua, calls());
    if (lua_pcall(gLua, 1, 1, 0) != LUA_OK)
      state.SkipWithError(lua_tostring(gLua, -1));
    lua_pop(gLua, 1);
  }
}

void NumbersOurs(benchmark::State& state)
{
  runOurs(state, u"Numbers"_s);
}
void NumbersLua(benchmark::State& state)
{
  runLua(state, "Numbers");
}
void TextsOurs(benchmark::State& state)
{
  runOurs(state, u"Texts"_s);
}
void TextsLua(benchmark::State& state)
{
  runLua(state, "Texts");
}
void MembersOurs(benchmark::State& state)
{
  runOurs(state, u"Members"_s);
}
void MembersLua(benchmark::State& state)
{
  runLua(state, "Members");
}

const TPair kPairs[] = {
    {"10^6 Abs", NumbersOurs, NumbersLua, "lua"},
    {"10^6 AnsiUpperCase", TextsOurs, TextsLua, "lua"},
    {"10^6 text Length", MembersOurs, MembersLua, "lua"},
};

} // namespace

int main(int argc, char** argv)
{
  const int code =
      runPairedBenchmarks(argc, argv, kPairs, benchmark::kMillisecond, "Built-in call time / Lua 5.4 time:", prepare);
  gEngine.reset();
  if (gLua)
    lua_close(gLua);
  return code;
}
