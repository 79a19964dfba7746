// vynd_seeded: the program itself (the same entry routine over the Qt desktop, linking what
// the program links) for end-to-end tests that must replay a game: the scripts' one random
// generator (TScriptRandom) restarts from the number given by --seed, so that bot nicknames,
// bot moves and every other draw come out the same in every run. The shipped program has no
// such option.
//
//   vynd_seeded --seed <number> [the program's parameters]     (or --seed=<number>)
//
// The start itself seeds the generator from the system's entropy source when it registers the
// scripts' library, after the platform is made; the seed is therefore posted to the main loop
// when the platform is made, so that it runs first once the loop runs: before the user's first
// key and before anything the start posts.
#include "app/Program.h"
#include "core/MainLoop.h"
#include "platform/qt/QtGuiPlatform.h"
#include "scripter/lib/ScriptRandom.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kSeedOption = u"--seed";
constexpr QStringView kProgramName = u"vynd";

std::optional<quint32> seedOf(const QString& text)
{
  bool ok = false;
  const quint32 seed = text.toUInt(&ok);
  return ok ? std::optional<quint32>(seed) : std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
  // 1. The seed option comes out of the parameters; the rest are the program's.
  QStringList parameters;
  std::optional<quint32> seed;
  bool badSeed = false;
  for (int i = 1; i < argc; ++i) {
    const QString parameter = QString::fromLocal8Bit(argv[i]);
    if (parameter == kSeedOption) {
      seed = i + 1 < argc ? seedOf(QString::fromLocal8Bit(argv[++i])) : std::nullopt;
      badSeed = badSeed || !seed;
    } else if (parameter.startsWith(kSeedOption + u'=')) {
      seed = seedOf(parameter.mid(kSeedOption.size() + 1));
      badSeed = badSeed || !seed;
    } else {
      parameters << parameter;
    }
  }
  if (!seed || badSeed) {
    std::fprintf(stderr, "usage: vynd_seeded --seed <number 0..4294967295> [parameters]\n");
    return 2;
  }
  // 2. The program, with the seed posted first.
  return runProgram(parameters, [&argc, argv, value = *seed] {
    std::unique_ptr<TGuiPlatform> platform = createQtGuiPlatform(argc, argv);
    // Screen readers know the program by its application's name, which Qt takes from the
    // executable's: this build is known as the program itself.
    QCoreApplication::setApplicationName(kProgramName.toString());
    platform->mainLoop().post(nullptr, [value] { TScriptRandom::Seed(value); });
    return platform;
  });
}
