// Cost of a shuffle: Shuffle of a 108-card item (two 54-card decks) with a private array and the
// private code list (500,000 exchanges: the card list, the public and private words and the
// codes), beside the same exchanges on plain std::vector<qint64> arrays and a vector of card
// pointers, drawing the positions from the same generator, in the same run.
//   shuffle_108: Shuffle beside the plain exchanges.
#include "bench/PairedBench.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/cards/Card.h"
#include "games/cards/CardDeck.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/rooms/FakeRoomHost.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kDecks = 2;
constexpr int kCards = 108;

struct TBenchShuffle {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<room_fakes::TFakeRoomHost> host;
  std::unique_ptr<TGameRoomConfig> config;
  std::unique_ptr<TCardsExData> data;
  TCardsExDataItem* hand = nullptr;
};

TBenchShuffle& shuffled()
{
  static TBenchShuffle* made = [] {
    auto* d = new TBenchShuffle;
    d->platform = std::make_unique<THeadlessGuiPlatform>();
    d->host = std::make_unique<room_fakes::TFakeRoomHost>();
    d->host->Mode = TControlRequestMode::crmOffline;
    d->config = std::make_unique<TGameRoomConfig>(d->host.get(), QStringLiteral("rgam_cards"));
    d->config->prepareParams();
    d->data = std::make_unique<TCardsExData>(nullptr, QStringLiteral("cards"));
    d->data->registerParams();
    TConfigParam* codes =
        d->config->get(QStringLiteral("s__"))
            ->addGlobalParam(QStringLiteral("e__cards"), TConfigParamType::cpDynArr, TVariantDynArray{}, false);
    d->data->InitConfig(codes, nullptr);
    TConfigSection* section = d->config->get(QStringLiteral("tst"));
    TConfigParam* hand = section->addGlobalParam(
        QStringLiteral("hand"), TConfigParamType::cpExData, static_cast<TObject*>(d->data.get()), true);
    TConfigParam* priv =
        section->addGlobalParam(QStringLiteral("private"), TConfigParamType::cpDynArr, TVariantDynArray{}, false);
    d->hand = dynamic_cast<TCardsExDataItem*>(hand->Obj());
    d->hand->Setprivate(priv);
    d->config->setApplyMode(2);
    QList<TCardsExDataItem::TSetElement> set;
    for (qint32 v = 0; v <= 12; ++v)
      set.append(TCardsExDataItem::TSetElement{v, {}});
    set.append(TCardsExDataItem::TSetElement{13, {0, 1}});
    d->hand->AddSet(set, kDecks);
    // The owner's private array holds the full words.
    QList<qint64> words;
    for (qint32 g = 0; g < d->data->CardCount(); ++g)
      words.append(d->data->Layout().FullWord(g, d->data->PrivateCode(g)));
    d->hand->WritePrivate(words, false);
    d->data->Done();
    d->config->setApplyMode(0);
    return d;
  }();
  return *made;
}

void BM_ShuffleItem(benchmark::State& state)
{
  TBenchShuffle& d = shuffled();
  if (d.hand->cardCount() != kCards || d.hand->PrivateWords(true).size() != kCards) {
    state.SkipWithError("the item was not built");
    return;
  }
  TScriptRandom::Seed(1);
  for (auto _ : state)
    d.hand->Shuffle(false);
}

// The same exchanges on plain arrays: public and private words keep their index bits, the card
// pointers and the codes exchange at the two global indexes.
void BM_ShufflePlain(benchmark::State& state)
{
  TBenchShuffle& d = shuffled();
  std::vector<qint64> pub(kCards), priv(kCards), codes(kCards);
  std::vector<TCard*> cards(kCards);
  for (int g = 0; g < kCards; ++g) {
    pub[size_t(g)] = g;
    priv[size_t(g)] = d.data->Layout().FullWord(g, d.data->PrivateCode(g));
    codes[size_t(g)] = d.data->PrivateCode(g);
    cards[size_t(g)] = d.data->CardAt(g);
  }
  const qint64 mask = qint64(d.data->Layout().IndexMask());
  const auto exchange = [mask](std::vector<qint64>& w, size_t i, size_t j) {
    const qint64 wi = w[i];
    const qint64 wj = w[j];
    w[i] = (wj & ~mask) | (wi & mask);
    w[j] = (wi & ~mask) | (wj & mask);
  };
  TScriptRandom::Seed(1);
  const qint64 exchanges = ShuffleExchanges(kCards);
  for (auto _ : state) {
    for (qint64 step = 0; step < exchanges; ++step) {
      const qint32 i = TScriptRandom::Next(kCards);
      const qint32 j = TScriptRandom::Next(kCards);
      if (i == j)
        continue;
      const size_t gi = size_t(pub[size_t(i)] & mask);
      const size_t gj = size_t(pub[size_t(j)] & mask);
      std::swap(cards[gi], cards[gj]);
      std::swap(codes[gi], codes[gj]);
      exchange(pub, size_t(i), size_t(j));
      exchange(priv, size_t(i), size_t(j));
    }
    benchmark::DoNotOptimize(cards.data());
    benchmark::DoNotOptimize(priv.data());
    benchmark::DoNotOptimize(codes.data());
  }
}

const TPair kPairs[] = {{"shuffle_108", &BM_ShuffleItem, &BM_ShufflePlain, "plain_vectors"}};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc, argv, kPairs, benchmark::kMillisecond, "Shuffle / plain exchanges:");
}
