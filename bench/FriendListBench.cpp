// Filling the friend list: RosterLoaded of 2,000 mirrored roster entries into the list view
// on Qt's offscreen platform (each entry checked against the filters, its row added with its
// name and status text), beside 2,000 items of the same texts inserted into a bare
// QTreeWidget with its updates suspended, in the same run. Goal: within 3x.
#include "bench/PairedBench.h"
#include "bench/QtListBench.h"

#include "appcore/CoreGlobals.h"
#include "net/FriendList.h"
#include "net/Request.h"

namespace {

using namespace qtlistbench;

// Roster entries per measured batch.
constexpr int kEntries = 2'000;

TOffscreenApplication gApp("vynd_bench_friend_list");

// The main screen of the friend list: its list, every filter on, the window active.
class TBenchScreen : public INetMainScreen {
public:
  explicit TBenchScreen(TListView& list) : fList(list) {}
  void Start(const QString&, const QStringList&) override {}
  void OnFailure() override {}
  void onOffline() override {}
  void titleUpdate() override {}
  void showMessageErr(const QString&) override {}
  void playSound(const QString&) override {}
  TXMPPPresence PresenceFromRooms() override { return TXMPPPresence::psChat; }
  bool showsFriendList() override { return true; }
  QString CacheHash(const QString&) override { return u"*"_s; }
  void GetInterface(QString&) override {}
  void RequestCompleted(TRequestStatus, const QString&, const QString&) override {}
  void onOnline() override {}
  TListView* FriendList() override { return &fList; }
  qint32 friendFilters() override { return 0xFF; }
  bool reloadingPackage() override { return false; }
  bool formIsActive() override { return true; }
  QString LangText(const QString& key) override { return key; }
  void Announcement(const QString&, qint32, bool) override {}

private:
  TListView& fList;
};

// A name the nickname check takes: "Player " and k in letters ("a" for 0, "ba" for 26).
QString playerName(int k)
{
  QString letters;
  do {
    letters.prepend(QChar(u'a' + k % 26));
    k /= 26;
  } while (k > 0);
  return u"Player "_s + letters;
}

void oursRosterLoaded(benchmark::State& state)
{
  TQtControlsPlatform platform;
  TBenchListView view(platform);
  TListView& list = *view.list;

  TBenchScreen screen(list);
  TFriendList friends;
  bool ended = false;
  TRequest::TSetup setup;
  setup.loop = &platform.mainLoop();
  setup.links.mainScreen = [&screen] { return &screen; };
  setup.links.friendList = &friends;
  setup.onTerminate = [&ended](TRequest&) { ended = true; };
  TRequest* thread = TRequest::Create(std::move(setup));
  SignedIn = true;
  for (int k = 0; k < kEntries; ++k) {
    TRosterEntry entry;
    entry.Key = quint64(k + 1);
    entry.JID = QString::number(79000000000LL + k);
    entry.Name = playerName(k);
    entry.Resource = u"app"_s;
    entry.Subscribe = TXMPPSubscribe::csBoth;
    entry.Presence = k % 2 ? TXMPPPresence::psChat : TXMPPPresence::psOffline;
    thread->Roster().apply(entry);
  }

  for (auto _ : state) {
    friends.RosterLoaded(*thread);
    state.PauseTiming();
    if (list.Count() != kEntries) {
      state.SkipWithError("not every entry got its row");
      break;
    }
    thread->ClearFriendList();
    state.ResumeTiming();
  }
  thread->Stop();
  platform.mainLoop().waitServing([&ended] { return ended; });
  SignedIn = false;
}

void bareTreeWidget(benchmark::State& state)
{
  std::vector<QStringList> cells;
  for (int k = 0; k < kEntries; ++k)
    cells.push_back({playerName(k), k % 2 ? u"_app_userstatus_online"_s : u"_app_userstatus_offline"_s});
  fillBareTree(state, cells);
}

constexpr TPair kPairs[] = {
    {"roster_loaded_2000", oursRosterLoaded, bareTreeWidget, "qtreewidget"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Time per 2,000 entries, ours / Qt's:", [] { gApp.start(); });
  gApp.stop();
  return result;
}
