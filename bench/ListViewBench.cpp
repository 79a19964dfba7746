// Filling a list: 1,000 rows added by the list view's add inside beginUpdate and endUpdate,
// on Qt's offscreen platform, beside 1,000 items inserted into a bare QTreeWidget with its
// updates suspended, in the same run. Goal: within 2x. The one focus event of each batch is
// the tests' to check (on the headless backend and over AT-SPI): Qt's offscreen platform
// delivers no accessibility events.
#include "bench/PairedBench.h"

#include "cross_controls/ControlScripts.h"
#include "cross_controls/ListView.h"
#include "cross_controls/Panel.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "scripter/ScriptParser.h"

#include <QApplication>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Rows per measured batch.
constexpr int kRows = 1'000;

std::unique_ptr<QApplication> gApp;
int gArgc = 1;
char gProgram[] = "vynd_bench_list_view";
char* gArgv[] = {gProgram, nullptr};

void startApplication()
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gApp = std::make_unique<QApplication>(gArgc, gArgv);
  RegisterControlScripts(GetScriptGlobal());
}

// The headless platform's clock and recorders with Qt's native controls.
class TQtControlsPlatform : public THeadlessGuiPlatform {
public:
  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    return createQtNativeControl(kind, speechOutput());
  }
};

TVariant rowCells(int k)
{
  return TVariant::array(varVariant, {TVariant(u"Player %1"_s.arg(k)), TVariant(u"online"_s)});
}

void oursAdd(benchmark::State& state)
{
  TQtControlsPlatform platform;
  const std::unique_ptr<TNativeControl> form = platform.createNativeControl(TNativeKind::Form);
  form->setBounds(QRect(0, 0, 300, 200));
  TPanel root(*form, u"root"_s, TPanelPlace{false, true, 0, 0, 300, 200});
  auto& list = *static_cast<TListView*>(root.AddControl(std::make_unique<TListView>(&root, u"players"_s)));
  list.AddColumn(QString());
  root.Realign();
  form->setVisible(true);
  std::vector<TVariant> cells;
  for (int k = 0; k < kRows; ++k)
    cells.push_back(rowCells(k));
  for (auto _ : state) {
    list.BeginUpdate();
    for (const TVariant& row : cells)
      list.Add(row);
    list.EndUpdate();
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
}

void bareTreeWidget(benchmark::State& state)
{
  QTreeWidget tree;
  tree.setColumnCount(2);
  tree.setGeometry(0, 0, 300, 200);
  tree.show();
  std::vector<QStringList> cells;
  for (int k = 0; k < kRows; ++k)
    cells.push_back({u"Player %1"_s.arg(k), u"online"_s});
  for (auto _ : state) {
    tree.setUpdatesEnabled(false);
    for (const QStringList& row : cells)
      tree.addTopLevelItem(new QTreeWidgetItem(row));
    tree.setUpdatesEnabled(true);
    state.PauseTiming();
    tree.clear();
    state.ResumeTiming();
  }
}

constexpr TPair kPairs[] = {
    {"add_1000_rows", oursAdd, bareTreeWidget, "qtreewidget"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Time per 1,000 rows, ours / Qt's:", startApplication);
  gApp.reset();
  return result;
}
