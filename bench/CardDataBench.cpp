// Cost of card moves: a 52-card deck dealt into four private hands by 52 Puts inside one
// locked change of the room configuration (as a move batch holds it), beside the same 52 moves
// done as plain QList<qint64> edits of the same parameters (remove the word from the deck,
// insert it into the hand's public and private arrays, write the three arrays back), in the
// same run. Animations are off (the data has no screen), and both sides end with the same
// unlock, which applies the parked arrays through the items' move query.
//   deal_52: the 52 Puts beside the 52 plain edits.
// Every iteration starts from the full deck; putting it back is outside the timing.
#include "bench/PairedBench.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/cards/Card.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/rooms/FakeRoomHost.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kCards = 52;
constexpr int kHands = 4;
constexpr int kValues = 13;

struct TBenchDeal {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<room_fakes::TFakeRoomHost> host;
  std::unique_ptr<TGameRoomConfig> config;
  std::unique_ptr<TCardsExData> data;
  TCardsExDataItem* deck = nullptr;
  std::array<TCardsExDataItem*, kHands> hands{};
  // The parameters and their values with the whole deck in the deck.
  std::vector<TConfigParam*> params;
  std::vector<TVariant> start;
  // The card codes by global index, as the serving side knows them.
  QList<qint64> codes;
};

TBenchDeal& deal()
{
  static TBenchDeal* made = [] {
    auto* d = new TBenchDeal;
    d->platform = std::make_unique<THeadlessGuiPlatform>();
    d->host = std::make_unique<room_fakes::TFakeRoomHost>();
    d->host->Mode = TControlRequestMode::crmOffline;
    d->config = std::make_unique<TGameRoomConfig>(d->host.get(), QStringLiteral("rgam_cards"));
    d->config->prepareParams();
    d->data = std::make_unique<TCardsExData>(nullptr, QStringLiteral("cards"));
    d->data->registerParams();
    // The serving side's private code list: the deck is dealt face down, the faces come from it.
    TConfigParam* codes =
        d->config->get(QStringLiteral("s__"))
            ->addGlobalParam(QStringLiteral("e__cards"), TConfigParamType::cpDynArr, TVariantDynArray{}, false);
    d->data->InitConfig(codes, nullptr);
    d->params.push_back(codes);
    TConfigSection* section = d->config->get(QStringLiteral("tst"));
    TConfigParam* deckParam = section->addGlobalParam(
        QStringLiteral("deck"), TConfigParamType::cpExData, static_cast<TObject*>(d->data.get()), false);
    d->deck = dynamic_cast<TCardsExDataItem*>(deckParam->Obj());
    d->params.push_back(deckParam);
    for (int h = 0; h < kHands; ++h) {
      TConfigParam* hand = section->addGlobalParam(
          QStringLiteral("hand%1").arg(h), TConfigParamType::cpExData, static_cast<TObject*>(d->data.get()), true);
      TConfigParam* priv = section->addGlobalParam(
          QStringLiteral("private%1").arg(h), TConfigParamType::cpDynArr, TVariantDynArray{}, false);
      d->hands[size_t(h)] = dynamic_cast<TCardsExDataItem*>(hand->Obj());
      d->hands[size_t(h)]->Setprivate(priv);
      d->params.push_back(hand);
      d->params.push_back(priv);
    }
    d->config->setApplyMode(2);
    for (int i = 0; i < kCards; ++i)
      d->deck->Add(false, i % kValues, i / kValues, 0);
    d->data->Done();
    d->config->setApplyMode(0);
    for (const TConfigParam* param : d->params)
      d->start.push_back(param->GetValue());
    for (int i = 0; i < kCards; ++i)
      d->codes.append(d->data->PrivateCode(i));
    return d;
  }();
  return *made;
}

// The whole deck back in the deck: the arrays as at the start, and the cards following them.
void restore(TBenchDeal& d)
{
  d.config->setApplyMode(2);
  for (size_t i = 0; i < d.params.size(); ++i)
    d.params[i]->SetValue(d.start[i]);
  d.config->setApplyMode(0);
  d.data->SetChanged(true);
  d.data->UpdateData();
}

QList<qint64> wordsOf(const TConfigParam& aParam)
{
  QList<qint64> words;
  for (const TVariant& item : aParam.GetValue().items())
    words.append(varToInt64(item));
  return words;
}

void write(TConfigParam& aParam, const QList<qint64>& aWords)
{
  QList<TVariant> items;
  items.reserve(aWords.size());
  for (const qint64 word : aWords)
    items.append(TVariant(word));
  aParam.SetValue(TVariant::array(varVariant, std::move(items)));
}

// The 52 Puts. Kept out of line: the instruction count collects inside it.
[[gnu::noinline]] bool dealByPut(TBenchDeal& d)
{
  d.config->SetLocked(true);
  bool dealt = true;
  for (int i = 0; i < kCards; ++i)
    dealt = d.hands[size_t(i % kHands)]->Put(d.deck->Get(0), true, -1) && dealt;
  d.config->SetLocked(false);
  return dealt && d.deck->cardCount() == 0;
}

// The same moves as array edits: the deck's first word leaves, the hand gets the index in its
// public array and the shown full word of the card's code in its private one, and the three
// arrays are written back.
[[gnu::noinline]] bool dealByEdits(TBenchDeal& d)
{
  const TCardWordLayout& layout = d.data->Layout();
  TConfigParam& deck = *d.deck->Param();
  d.config->SetLocked(true);
  for (int i = 0; i < kCards; ++i) {
    TCardsExDataItem& hand = *d.hands[size_t(i % kHands)];
    QList<qint64> from = wordsOf(deck);
    QList<qint64> pub = wordsOf(*hand.Param());
    QList<qint64> priv = wordsOf(*hand.PrivateParam());
    const qint32 index = layout.IndexOf(from.takeFirst());
    pub.insert(pub.size(), qint64(index));
    priv.insert(priv.size(), layout.WordOfCode(index, d.codes[index], true));
    write(deck, from);
    write(*hand.Param(), pub);
    write(*hand.PrivateParam(), priv);
  }
  d.config->SetLocked(false);
  return d.deck->cardCount() == 0;
}

// Both sides leave the same arrays behind; a difference makes the comparison void.
void checkSameDeal()
{
  TBenchDeal& d = deal();
  const auto after = [&d](bool (*aDeal)(TBenchDeal&)) {
    restore(d);
    aDeal(d);
    std::vector<TVariant> values;
    for (const TConfigParam* param : d.params)
      values.push_back(param->GetValue());
    return values;
  };
  if (after(&dealByPut) != after(&dealByEdits)) {
    std::fprintf(stderr, "The Puts and the edits leave different arrays\n");
    std::abort();
  }
  restore(d);
}

void run(benchmark::State& state, bool (*aDeal)(TBenchDeal&))
{
  TBenchDeal& d = deal();
  for (auto _ : state) {
    state.PauseTiming();
    restore(d);
    state.ResumeTiming();
    if (!aDeal(d)) {
      state.SkipWithError("the deal did not go through");
      break;
    }
  }
  restore(d);
}

void oursDeal(benchmark::State& state)
{
  run(state, &dealByPut);
}

void editsDeal(benchmark::State& state)
{
  run(state, &dealByEdits);
}

const TPair kPairs[] = {
    {"deal_52", oursDeal, editsDeal, "qlist_edits"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMicrosecond,
                             "52 Puts into four private hands / the same moves as QList edits (time ratio):",
                             &checkSameDeal);
}
