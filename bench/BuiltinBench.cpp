// Calls of built-in routines from a script, 10^6 per iteration, beside Lua 5.4 calling its
// own library as often: a number routine (Abs beside math.abs), a text routine (AnsiUpperCase
// beside string.upper) and a member of a simple value (s.Length beside s:len()).
#include "bench/LuaAnchor.h"
#include "bench/PairedBench.h"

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

TLuaAnchor gAnchor;

void prepare()
{
  gAnchor.Open(kOurPrograms, kLuaPrograms);
}

void NumbersOurs(benchmark::State& state)
{
  gAnchor.RunOurs(state, u"Numbers"_s, calls());
}
void NumbersLua(benchmark::State& state)
{
  gAnchor.RunLua(state, "Numbers", calls());
}
void TextsOurs(benchmark::State& state)
{
  gAnchor.RunOurs(state, u"Texts"_s, calls());
}
void TextsLua(benchmark::State& state)
{
  gAnchor.RunLua(state, "Texts", calls());
}
void MembersOurs(benchmark::State& state)
{
  gAnchor.RunOurs(state, u"Members"_s, calls());
}
void MembersLua(benchmark::State& state)
{
  gAnchor.RunLua(state, "Members", calls());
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
  gAnchor.Close();
  return code;
}
