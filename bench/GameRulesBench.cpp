// Cost of the game room's change rules: a member's step of 8 changed parameters over a running
// 4-seat game (30 parameters per player section: the 9 standard ones and 21 of the game
// script's), judged by the rules, beside the same step applied as trusted data (apply mode 2,
// no rule runs), in the same run. The step locks the configuration, writes the member's six
// own script parameters (owner rule), c__.activeplayer (active player rule) and his "chat"
// (chat rule), and unlocks, which applies the parked changes through the change query; two
// value sets alternate.
//   member_step: the member's step under the rules beside the same step in apply mode 2.
// On a loaded machine compare instructions: bench/game_rules_instructions.sh.
#include "bench/PairedBench.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/GameRoomChanger.h"
#include "games/GameRoomConfig.h"
#include "net/User.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/rooms/FakeRoomHost.h"

#include <memory>

namespace {

constexpr int kSeats = 4;
// The game script's own parameters of each player section (30 with the 9 standard ones).
constexpr int kScriptParams = 21;
// The member's own parameters the step changes.
constexpr int kOwnChanges = 6;
constexpr quint32 kManagerId = 2;
constexpr quint32 kMemberId = 3;

struct TBenchRoom {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<room_fakes::TFakeRoomHost> host;
  std::unique_ptr<TGameRoomConfig> config;
  std::vector<std::unique_ptr<TUser>> users;
  TUser* member = nullptr;
  // The step's parameters, in the order written.
  std::vector<TConfigParam*> changed;
  // The value set of the last step; kept across runs, so that every step (also the one of a
  // run of a single iteration) changes all 8 values.
  int variant = 0;
};

TBenchRoom& room()
{
  static TBenchRoom* made = [] {
    auto* r = new TBenchRoom;
    r->platform = std::make_unique<THeadlessGuiPlatform>();
    r->host = std::make_unique<room_fakes::TFakeRoomHost>();
    r->host->Mode = TControlRequestMode::crmInternet;
    r->host->Me->SetID(kManagerId);
    r->config = std::make_unique<TGameRoomConfig>(r->host.get(), QStringLiteral("rgam_bench"));
    r->config->prepareParams();
    r->config->setApplyMode(2);
    r->config->SetManager(kManagerId);
    r->config->registerUserPublicParams(r->host->Me.get());
    for (quint32 id = kMemberId; id < kMemberId + kSeats - 1; ++id) {
      auto user = std::make_unique<TUser>(false);
      user->SetID(id);
      r->config->registerUserPublicParams(user.get());
      r->users.push_back(std::move(user));
    }
    r->member = r->users.front().get();
    r->config->findSection(QStringLiteral("i__"))->pSetParamValue(u"countplayers", TVariant(qint32(kSeats)));
    for (int seat = 0; seat < kSeats; ++seat) {
      TConfigSection* section = r->config->findSection(QStringLiteral("p__%1").arg(seat));
      section->pSetParamValue(u"id", TVariant(quint32(seat == 0 ? kManagerId : kMemberId + quint32(seat) - 1)));
      // The game script's parameters get the owner rule, as preparePlayerParams gives them.
      for (int i = 0; i < kScriptParams; ++i) {
        TConfigParam* param =
            section->addGlobalParam(QStringLiteral("s%1").arg(i), TConfigParamType::cpInt, qint32(0), false);
        param->SetOnChangeQuery(gameRuleHandler(TGameRule::Owner));
        param->Done();
      }
    }
    r->config->findSection(QStringLiteral("i__"))->pSetParamValue(u"started", TVariant(true));
    r->config->setApplyMode(0);
    r->config->resetChanged();
    TConfigSection* own = r->config->findSection(QStringLiteral("p__1"));
    for (int i = 0; i < kOwnChanges; ++i)
      r->changed.push_back(own->find(QStringLiteral("s%1").arg(i)));
    r->changed.push_back(r->config->findSection(QStringLiteral("c__"))->find(u"activeplayer"));
    r->changed.push_back(r->member->PublicSection()->find(u"chat"));
    return r;
  }();
  return *made;
}

// One step: lock, write the 8 values of the variant, unlock (the parked changes apply). Kept
// out of line: the instruction count collects inside it.
[[gnu::noinline]] bool memberStep(TBenchRoom& r, int aVariant, quint8 aApplyMode)
{
  r.config->setSender(r.member);
  r.config->setApplyMode(aApplyMode);
  r.config->resetSynchResult();
  r.config->SetLocked(true);
  for (int i = 0; i < kOwnChanges; ++i)
    r.changed[size_t(i)]->SetValue(TVariant(qint32(aVariant * 10 + i)));
  r.changed[kOwnChanges]->SetValue(TVariant(quint32(aVariant + 1)));
  r.changed[kOwnChanges + 1]->SetValue(TVariant(aVariant != 0));
  r.config->SetLocked(false);
  r.config->setApplyMode(0);
  r.config->setSender(nullptr);
  return r.config->SynchResult();
}

void run(benchmark::State& state, quint8 aApplyMode)
{
  TBenchRoom& r = room();
  for (auto _ : state) {
    r.variant ^= 1;
    if (!memberStep(r, r.variant, aApplyMode)) {
      state.SkipWithError("a change was refused");
      break;
    }
  }
}

void oursStep(benchmark::State& state)
{
  run(state, 0);
}

void trustedStep(benchmark::State& state)
{
  run(state, 2);
}

const TPair kPairs[] = {
    {"member_step", oursStep, trustedStep, "apply_mode_2"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMicrosecond,
                             "Member's step under the rules / the same step in apply mode 2 (time ratio):",
                             [] { (void)room(); });
}
