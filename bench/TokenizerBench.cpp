// Speed of the tokenizer on a generated 5,000-line script of the usual shape (routines with
// var sections, expressions, calls, strings, comments, loops and conditions), read token by
// token to its end. The anchor is the floor of any lexer: one plain pass over the same
// UTF-16 text counting its characters by class. Bytes are the script's UTF-8 size (it is
// ASCII), so MB/s reads as the speed over script files; the goal is 50 MB/s or more.
#include "bench/PairedBench.h"
#include "scripter/ScriptTokenizer.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <string>

namespace {

constexpr int kLines = 5000;

QString gScript;

// A small deterministic generator (LCG), so every run reads the same script.
class TRandom {
public:
  quint32 next(quint32 bound)
  {
    fState = fState * 6364136223846793005ULL + 1442695040888963407ULL;
    return quint32(fState >> 33) % bound;
  }

private:
  quint64 fState = 0x5EED;
};

const char* const kNames[] = {"Score",
                              "playerName",
                              "i",
                              "Count",
                              "cardList",
                              "TurnIndex",
                              "total",
                              "Bet",
                              "hand[i]",
                              "self.Owner",
                              "x",
                              "LastMove"};
const char* const kCalls[] = {"ShowMessage", "IntToStr", "Length", "Copy", "AddItem", "Speak", "Format"};
const char* const kOps[] = {" + ", " - ", " * ", " div ", " mod ", " and ", " or ", " = ", " <> ", " < ", " >= "};

// The generator appends to one text (no chains of std::string +, which GCC 12 misjudges
// under -Wrestrict).
void name(TRandom& random, std::string& out)
{
  out += kNames[random.next(std::size(kNames))];
}

void expression(TRandom& random, std::string& out, int depth = 0)
{
  switch (random.next(depth > 1 ? 4 : 6)) {
  case 0: name(random, out); break;
  case 1: out += std::to_string(random.next(100000)); break;
  case 2:
    out += '\'';
    name(random, out);
    out += " joined the table'";
    break;
  case 3:
    out += std::to_string(random.next(100));
    out += '.';
    out += std::to_string(random.next(1000));
    break;
  case 4:
    out += kCalls[random.next(std::size(kCalls))];
    out += '(';
    expression(random, out, depth + 1);
    out += ", ";
    expression(random, out, depth + 1);
    out += ')';
    break;
  default:
    out += '(';
    expression(random, out, depth + 1);
    out += kOps[random.next(std::size(kOps))];
    expression(random, out, depth + 1);
    out += ')';
    break;
  }
}

// One statement line, indented.
void statement(TRandom& random, std::string& out)
{
  out += "    ";
  switch (random.next(8)) {
  case 0:
    out += "if ";
    expression(random, out);
    out += " then";
    break;
  case 1: out += "for i := 0 to Count - 1 do"; break;
  case 2:
    out += "// ";
    name(random, out);
    out += " is kept for the next round";
    break;
  case 3:
    out += "while ";
    expression(random, out);
    out += " do begin ";
    name(random, out);
    out += " += 1; end;";
    break;
  case 4:
    out += "{ ";
    name(random, out);
    out += " and ";
    name(random, out);
    out += " } ";
    name(random, out);
    out += " := ";
    expression(random, out);
    out += ';';
    break;
  default:
    name(random, out);
    out += " := ";
    expression(random, out);
    out += ';';
    break;
  }
  out += "\r\n";
}

std::string generateScript()
{
  TRandom random;
  std::string text;
  for (int line = 0, routine = 0; line < kLines; ++routine) {
    const std::string number = std::to_string(routine);
    text += "// Handles event ";
    text += number;
    text += " of the room.\r\nfunction OnEvent";
    text += number;
    text += "(Sender: TObject; const Data: string; var Handled: boolean): integer;\r\n"
            "var\r\n  i, Count: integer;\r\n  total: double;\r\nbegin\r\n";
    line += 6;
    const int statements = 8 + int(random.next(20));
    for (int i = 0; i < statements && line < kLines - 2; ++i, ++line)
      statement(random, text);
    text += "  Result := ";
    expression(random, text);
    text += ";\r\nend;\r\n";
    line += 2;
  }
  return text;
}

void prepare()
{
  gScript = QString::fromStdString(generateScript());
}

void oursTokenize(benchmark::State& state)
{
  int64_t tokens = 0;
  for (auto _ : state) {
    TScriptTokenizer tokenizer(gScript);
    while (tokenizer.NextToken())
      ++tokens;
    benchmark::DoNotOptimize(tokenizer.Token);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * gScript.size());
  state.counters["tokens"] = double(tokens) / double(state.iterations());
}

// The floor: one read of every character and a count by class.
void plainCharacterScan(benchmark::State& state)
{
  const char16_t* data = reinterpret_cast<const char16_t*>(gScript.constData());
  const qsizetype size = gScript.size();
  for (auto _ : state) {
    int64_t letters = 0;
    int64_t digits = 0;
    int64_t blanks = 0;
    int64_t others = 0;
    for (qsizetype i = 0; i < size; ++i) {
      const char16_t c = data[i];
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_')
        ++letters;
      else if (c >= u'0' && c <= u'9')
        ++digits;
      else if (c <= u' ')
        ++blanks;
      else
        ++others;
    }
    benchmark::DoNotOptimize(letters + digits + blanks + others);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

const TPair kPairs[] = {
    {"tokenize_5000_lines", oursTokenize, plainCharacterScan, "char_class_scan"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMillisecond,
                             "Tokenizer time / plain character scan (one pass over the same text):",
                             prepare);
}
