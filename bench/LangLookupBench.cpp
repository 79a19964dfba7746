// Speed of a text lookup beside a bare hash-map lookup of the same keys, in the same run.
// The language: Russian from a development file of 450 texts, each with placeholders, a
// reference, alternatives and Cyrillic letters, looked up through a screen's TLang (screen
// overlay, constants, "_app_" fallback) with transliteration on (five tables). One
// iteration is 10^5 lookups of keys without their "_app_" prefix; the anchor looks the same
// keys up in a QHash of the raw texts. Goal: under 2 us per lookup.
#include "bench/PairedBench.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "lang/CustomLang.h"
#include "lang/Lang.h"
#include "lang/LangScreen.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kTexts = 450;
constexpr int kLookupsPerIteration = 100000;

class TBenchScreen : public ILangScreen {
public:
  TNameValueList consts;
  QString screenId() const override { return QStringLiteral("main"); }
  TNameValueList& constants() override { return consts; }
  bool isRoomScreen() const override { return false; }
  QString controlName() const override { return QString(); }
  QString title() const override { return QString(); }
};

struct TWorld {
  QTemporaryDir data;
  TConfigManager settings{QStringLiteral("app")};
  TBenchScreen screen;
  std::unique_ptr<TCustomLang> global;
  std::unique_ptr<TLang> lang;
  QHash<QString, QString> bare;
  QStringList keys;
};

TWorld* gWorld = nullptr;

void prepare()
{
  gWorld = new TWorld;
  TWorld& w = *gWorld;
  w.settings.get(u"init")->addLocalParam(QStringLiteral("translit_symbols"), TConfigParamType::cpBool, true, true);
  w.settings.get(u"development")->addLocalParam(QStringLiteral("lang_overload"), TConfigParamType::cpBool, true, true);
  const QString folder = w.data.path() + QStringLiteral("/langs");
  QDir().mkpath(folder);
  QString text = QStringLiteral("[Русский]\r\n_app_player=игрок\r\n");
  for (int i = 0; i < kTexts; ++i) {
    const QString key = QStringLiteral("key_%1").arg(i);
    const QString value = QStringLiteral("Игрок {s} №%1 взял {d} карт[у|ы|] у {player}, ход %1\\nдальше").arg(i);
    text += QStringLiteral("_app_") + key + u'=' + value + QStringLiteral("\r\n");
    w.bare.insert(QStringLiteral("_app_") + key, value);
    w.keys.append(key);
  }
  QFile file(folder + QStringLiteral("/ru.lng"));
  if (!file.open(QIODevice::WriteOnly))
    std::abort();
  file.write(text.toUtf8());
  file.close();
  for (int i = 0; i < 20; ++i)
    w.screen.consts.setValue(QStringLiteral("const_%1").arg(i), QStringLiteral("value %1").arg(i));
  w.global = std::make_unique<TCustomLang>(
      TLangSetup{folder, w.data.path() + QStringLiteral("/config"), QStringLiteral("ru")});
  w.global->setSettings(&w.settings);
  if (!w.global->init(0))
    std::abort();
  w.lang = std::make_unique<TLang>(w.global.get(), &w.screen);
}

void lookupOurs(benchmark::State& state)
{
  TWorld& w = *gWorld;
  for (auto _ : state) {
    for (int i = 0; i < kLookupsPerIteration; ++i)
      benchmark::DoNotOptimize(w.lang->get(w.keys[i % kTexts], 0, false));
  }
  state.counters["us_per_lookup"] = benchmark::Counter(double(kLookupsPerIteration) * state.iterations() * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void lookupBareHash(benchmark::State& state)
{
  TWorld& w = *gWorld;
  const QString prefix = QStringLiteral("_app_");
  for (auto _ : state) {
    for (int i = 0; i < kLookupsPerIteration; ++i)
      benchmark::DoNotOptimize(w.bare.value(prefix + w.keys[i % kTexts]));
  }
}

const TPair kPairs[] = {
    {"lookup_1e5", lookupOurs, lookupBareHash, "qhash"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Text lookup (10^5 lookups; ratio ours / bare QHash):", prepare);
}
