// What the list benchmarks on Qt's offscreen platform share: the application, the headless
// platform's clock and recorders with Qt's native controls, a list view in a shown form, and
// the anchor that fills a bare QTreeWidget with its updates suspended.
#pragma once

#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/lists/ListView.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "scripter/ScriptParser.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace qtlistbench {

using namespace Qt::StringLiterals;

// The application of the run, on Qt's offscreen platform.
class TOffscreenApplication {
public:
  explicit TOffscreenApplication(const char* program) : fProgram(program) {}
  // Prepares the run (outside the timings): the application and the controls' scripts.
  void start()
  {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    fArgv[0] = fProgram.data();
    fApp = std::make_unique<QApplication>(fArgc, fArgv);
    RegisterControlScripts(GetScriptGlobal());
  }
  void stop() { fApp.reset(); }

private:
  QByteArray fProgram;
  int fArgc = 1;
  char* fArgv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> fApp;
};

// The headless platform's clock and recorders with Qt's native controls.
class TQtControlsPlatform : public THeadlessGuiPlatform {
public:
  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    return createQtNativeControl(kind, speechOutput());
  }
};

// A list view of one column in a shown form of the platform.
class TBenchListView {
public:
  explicit TBenchListView(TGuiPlatform& platform)
      : fForm(platform.createNativeControl(TNativeKind::Form)),
        fRoot(*fForm, u"root"_s, TPanelPlace{false, true, 0, 0, 300, 200})
  {
    fForm->setBounds(QRect(0, 0, 300, 200));
    list = static_cast<TListView*>(fRoot.AddControl(std::make_unique<TListView>(&fRoot, u"players"_s)));
    list->AddColumn(QString());
    fRoot.Realign();
    fForm->setVisible(true);
  }

private:
  std::unique_ptr<TNativeControl> fForm;
  TPanel fRoot;

public:
  TListView* list = nullptr;
};

// The anchor: each iteration inserts one item per row of cells into a bare two-column
// QTreeWidget with its updates suspended (the clearing is not timed).
inline void fillBareTree(benchmark::State& state, const std::vector<QStringList>& cells)
{
  QTreeWidget tree;
  tree.setColumnCount(2);
  tree.setGeometry(0, 0, 300, 200);
  tree.show();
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

} // namespace qtlistbench
