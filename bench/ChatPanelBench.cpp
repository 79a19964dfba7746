// A long chat session's history: 10,000 text messages added one by one to a chat panel's
// history (addTextMessage: the sender checked, the entry made, its caption composed, its row
// appended with the entry as its object) on Qt's offscreen platform, beside 10,000 items of
// the same sentences appended one by one to a bare one-column QTreeWidget, in the same run.
// Goal: within 3x. The messages come as pushes do, one at a time, so neither side suspends
// its updates. They are added without notification: the sound and the announcement each
// message makes are the sound and speech benchmarks' to measure. The rows are removed between
// iterations, outside the timing. bench/chat_panel_instructions.sh counts the instructions of
// both sides with callgrind, which a loaded machine does not change.
#include "bench/PairedBench.h"
#include "bench/QtListBench.h"

#include "net/User.h"
#include "rooms/ChatPanel.h"

#include <cstdio>

namespace {

using namespace qtlistbench;

// Messages per measured batch: a long session's history, which the panel does not cap.
constexpr int kMessages = 10'000;
// The sender's member ID.
constexpr quint32 kSenderId = 7;

TOffscreenApplication gApp("vynd_bench_chat_panel");

// The text of message i, 12 to 70 characters, Latin and Cyrillic.
QString message(int i)
{
  static const QString kTails[] = {
      u"ok"_s,
      u"who plays next?"_s,
      u"привет всем, кто за стол?"_s,
      u"I'll wait for the deal, then we start the second round"_s,
  };
  return u"message %1: "_s.arg(i) + kTails[i % 4];
}

// A chat panel over the whole of a shown form of the platform.
class TBenchChatPanel {
public:
  explicit TBenchChatPanel(TGuiPlatform& platform)
      : fForm(platform.createNativeControl(TNativeKind::Form)),
        fRoot(*fForm, u"root"_s, TPanelPlace{false, true, 0, 0, 316, 220})
  {
    fForm->setBounds(QRect(0, 0, 316, 220));
    panel = static_cast<TChatPanel*>(fRoot.AddControl(std::make_unique<TChatPanel>(&fRoot, u"chat"_s)));
    fRoot.Realign();
    fForm->setVisible(true);
  }

private:
  std::unique_ptr<TNativeControl> fForm;
  TPanel fRoot;

public:
  TChatPanel* panel = nullptr;
};

// Whether a side could not run as it should: the program then fails, so that its smoke run
// under CTest does too.
bool gFailed = false;

void fail(benchmark::State& state, const char* why)
{
  gFailed = true;
  state.SkipWithError(why);
}

// One iteration of ours: every message added; false when one was refused.
[[gnu::noinline]] bool addPass(TChatPanel& panel, TUser& sender, const std::vector<QString>& texts)
{
  for (const QString& text : texts)
    if (panel.addTextMessage(&sender, nullptr, text, false) < 0)
      return false;
  return true;
}

void oursAddTextMessage(benchmark::State& state)
{
  TQtControlsPlatform platform;
  TBenchChatPanel view(platform);
  TChatPanel& panel = *view.panel;
  TUser sender(false);
  sender.SetID(kSenderId);
  sender.SetName(u"Boris"_s);
  std::vector<QString> texts;
  for (int i = 0; i < kMessages; ++i)
    texts.push_back(message(i));
  for (auto _ : state) {
    if (!addPass(panel, sender, texts)) {
      fail(state, "the panel refused a message");
      break;
    }
    state.PauseTiming();
    if (panel.History()->Count() != kMessages)
      fail(state, "the history does not hold one row a message");
    panel.removeItems(THistoryKind::hkText, kSenderId);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}

// One iteration of the anchor: one item a sentence, appended as it comes.
[[gnu::noinline]] void treePass(QTreeWidget& tree, const std::vector<QString>& sentences)
{
  for (const QString& sentence : sentences)
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{sentence}));
}

void bareTreeWidget(benchmark::State& state)
{
  QTreeWidget tree;
  tree.setColumnCount(1);
  tree.setGeometry(0, 0, 316, 220);
  tree.show();
  std::vector<QString> sentences;
  for (int i = 0; i < kMessages; ++i)
    sentences.push_back(u"Boris: "_s + message(i));
  for (auto _ : state) {
    treePass(tree, sentences);
    state.PauseTiming();
    tree.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}

constexpr TPair kPairs[] = {
    {"add_10000_messages", oursAddTextMessage, bareTreeWidget, "qtreewidget"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Time per 10,000 messages, ours / Qt's:", [] { gApp.start(); });
  gApp.stop();
  if (gFailed)
    std::fprintf(stderr, "a side did not run as it should\n");
  return gFailed ? 1 : result;
}
