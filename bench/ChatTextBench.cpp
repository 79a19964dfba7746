// Chat messages heard in a chat room: one text of "txt" lines, as the serving control's flush
// hands it to the main screen's ProcessRoomNotifications, dispatched into a development chat
// lobby's client whose chat panel is the tests' recording panel, beside splitting the same
// text into lines, names and fields with QString in the same run.
//   txt_1000:          1,000 lines (goal: within 5x of the split);
//   txt_scaling/N:     250 to 2,000 lines, with the fitted complexity (goal: linear), and the
//                      split at the same sizes.
// The lines come from the lobby's manager to everyone ("*"), messages of 12 to 90 characters,
// Latin and Cyrillic, Base64 as the chat requests carry them. The recorded entries are
// cleared between iterations, outside the timing. The harness is the chat room tests'
// fixture (the real main screen on the headless desktop's virtual loop);
// bench/chat_text_instructions.sh counts the instructions of both sides.
#include "bench/PairedBench.h"
#include "core/Codecs.h"
#include "scripter/all/ScriptLibrary.h"
#include "tests/rooms/ChatRoomFixture.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using room_test::ChatRoomFixture;
using room_test::TChatPanelRecorder;

constexpr int kPairLines = 1000;

// The text of message i: a greeting, a number and a tail that varies its length.
QString message(int i)
{
  static const QString kTails[] = {
      u"ok"_s,
      u"who plays next?"_s,
      u"привет всем, кто за стол?"_s,
      u"I'll wait for the deal, then we start the second round together"_s,
  };
  return u"message %1: "_s.arg(i) + kTails[i % 4];
}

// The development chat lobby: its manager taken to Done and one client linked to it, whose
// panel hears the lines.
class TChatScene : public ChatRoomFixture {
public:
  void TestBody() override {}

  // Empty when the client is ready, else what went wrong.
  QString open()
  {
    SetUp();
    Manager = doneLobby();
    if (!Manager || Manager->roomState() != TRoomState::rsDone)
      return u"the managing instance did not reach Done"_s;
    Client = joinClient(*Manager);
    loop().advance(200);
    drain();
    if (!Client || Client->roomState() != TRoomState::rsDone)
      return u"the client did not reach Done"_s;
    Panel = panelOf(*Client);
    if (!Panel)
      return u"the client has no chat panel"_s;
    Panel->Calls.clear();
    return {};
  }
  void close()
  {
    Panel = nullptr;
    Client = nullptr;
    Manager = nullptr;
    TearDown();
  }

  // aCount "txt" lines from the manager to everyone, addressed to the client's instance (a
  // development instance's server id is its own user's id), one CR before each as the flush
  // joins them.
  QString lines(int aCount) const
  {
    const QString head = u"txt="_s + QString::number(Client->ServerRoomId()) + u'|' + senderKey() + u"|*|"_s;
    QString text;
    for (int i = 0; i < aCount; ++i)
      text += u'\r' + head + enBase64(message(i));
    return text;
  }
  QString senderKey() const { return QString::number(Manager->User()->ID()); }

  // One flush's text through the main screen.
  [[gnu::noinline]] void deliver(const QString& aText) { Main->ProcessRoomNotifications(aText); }

  // Empty when the panel holds aCount entries, the last one of message aCount - 1.
  QString heard(int aCount) const
  {
    if (Panel->Calls.size() != aCount)
      return u"the panel holds %1 entries, not %2"_s.arg(Panel->Calls.size()).arg(aCount);
    const QString last = u"text "_s + senderKey() + u" * "_s + message(aCount - 1);
    if (Panel->Calls.back() != last)
      return u"the last entry is \"%1\""_s.arg(Panel->Calls.back());
    return {};
  }

  TChatRoomInterf* Manager = nullptr;
  TChatRoomInterf* Client = nullptr;
  TChatPanelRecorder* Panel = nullptr;
};

std::unique_ptr<TChatScene>& scene()
{
  static std::unique_ptr<TChatScene> chat;
  return chat;
}

// Whether a side could not run as it should: the program then fails, so that its smoke run
// under CTest does too.
bool gFailed = false;

void fail(benchmark::State& aRun, const QString& aWhy)
{
  gFailed = true;
  const std::string why = aWhy.toStdString();
  aRun.SkipWithError(why.c_str());
}

void oursAt(benchmark::State& run, int aLines)
{
  TChatScene* chat = scene().get();
  if (!chat) {
    fail(run, u"the chat room did not open"_s);
    return;
  }
  const QString text = chat->lines(aLines);
  for (auto _ : run) {
    run.PauseTiming();
    chat->Panel->Calls.clear();
    run.ResumeTiming();
    chat->deliver(text);
  }
  if (const QString fault = chat->heard(aLines); !fault.isEmpty())
    fail(run, fault);
  run.SetItemsProcessed(run.iterations() * aLines);
  run.SetComplexityN(aLines);
}

// The anchor's iteration: the lines, their names and their fields.
[[gnu::noinline]] void splitPass(const QString& aText)
{
  for (QStringView line : QStringView(aText).split(u'\r', Qt::SkipEmptyParts)) {
    const qsizetype equals = line.indexOf(u'=');
    QString name = line.left(equals).toString();
    QStringList fields = line.mid(equals + 1).toString().split(u'|');
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(fields);
  }
}

void splitAt(benchmark::State& run, int aLines)
{
  TChatScene* chat = scene().get();
  if (!chat) {
    fail(run, u"the chat room did not open"_s);
    return;
  }
  const QString text = chat->lines(aLines);
  for (auto _ : run)
    splitPass(text);
  run.SetItemsProcessed(run.iterations() * aLines);
  run.SetComplexityN(aLines);
}

void oursPair(benchmark::State& run)
{
  oursAt(run, kPairLines);
}

void splitPair(benchmark::State& run)
{
  splitAt(run, kPairLines);
}

const TPair kPairs[] = {
    {"txt_1000", oursPair, splitPair, "qstring_split"},
};

void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
  auto chat = std::make_unique<TChatScene>();
  if (const QString fault = chat->open(); !fault.isEmpty()) {
    std::fprintf(stderr, "The chat room: %s\n", qPrintable(fault));
    chat->close();
    gFailed = true;
    return;
  }
  scene() = std::move(chat);
}

} // namespace

int main(int argc, char** argv)
{
  // 250 to 2,000 lines (the smoke run stops at 500), each side's complexity fitted.
  const std::vector<int> sizes = benchSmokeRun() ? std::vector<int>{250, 500} : std::vector<int>{250, 500, 1000, 2000};
  for (const auto& [name, body] : {std::pair{"txt_scaling", &oursAt}, std::pair{"qstring_split_scaling", &splitAt}}) {
    auto* bench =
        benchmark::RegisterBenchmark(name, [body = body](benchmark::State& run) { body(run, int(run.range(0))); });
    for (int size : sizes)
      bench->Arg(size);
    bench->Complexity()->Unit(benchmark::kMicrosecond);
  }
  const int result = runPairedBenchmarks(argc,
                                         argv,
                                         kPairs,
                                         benchmark::kMicrosecond,
                                         "1,000 \"txt\" lines into a chat room / split with QString (goal: 5 or less)",
                                         &prepare);
  if (scene())
    scene()->close();
  scene().reset();
  return result != 0 || gFailed ? 1 : 0;
}
