// Speed of the container's layout pass on the Qt backend (offscreen): Realign of a screen of
// 1,000 controls (40 panels of 24 measured text leaves each, under one root container) beside a
// minimal Qt program that sets the same rectangles on plain QWidgets of the same tree, in the
// same run. Two measures, each against the same anchor:
//   full      the host alternates between two widths, so every node is laid out again and
//             every native control moves;
//   one leaf  one leaf's MinWidth alternates, so the layout recomputes that leaf's chain and
//             the placement pass visits every control, moving those of one row.
// The anchor sets the 1,002 rectangles of our own layout (the host's included) at the
// alternating widths. Goal: the
// full pass within 2x of the anchor.
#include "bench/PairedBench.h"
#include "cross_controls/forms/Container.h"
#include "platform/GuiPlatform.h"
#include "platform/qt/QtGuiPlatform.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace {

// Panels of the screen, and text leaves per panel: 40 x 24 beside the 40 panels make 1,000
// controls; the smoke run under CTest uses 4 x 6.
int panelCount()
{
  return benchSmokeRun() ? 4 : 40;
}
int leavesPerPanel()
{
  return benchSmokeRun() ? 6 : 24;
}
// The host's two widths and its height.
constexpr std::array<int, 2> kHostWidths = {1000, 1240};
constexpr int kHostHeight = 800;

std::unique_ptr<TNativeControl> native(TNativeKind kind)
{
  return TGuiPlatform::installed()->createNativeControl(kind);
}

class TBenchPanel : public TContainer {
public:
  explicit TBenchPanel(TObject* aOwner) : TContainer(aOwner, QString()) { SetObj(native(TNativeKind::Panel)); }
};

// A text leaf: its node measures the text's extent, taken once from the native control.
class TBenchLeaf : public TControl {
public:
  TBenchLeaf(TObject* aOwner, const QString& aText) : TControl(aOwner, QString())
  {
    SetObj(native(TNativeKind::StaticText));
    Obj()->setText(aText);
    fExtent = Obj()->textExtent(aText);
    FlexBox()->SetOnMeasure([this](TFlexBox*, float, TMeasureMode, float, TMeasureMode) {
      return TFlexSize{float(fExtent.width()), float(fExtent.height())};
    });
    SetFlexGrow(1);
  }

private:
  QSize fExtent;
};

// The screen: a shown window, a host panel in it, the root container in the host, the panels
// in rows of leaves.
struct TScreen {
  std::unique_ptr<TNativeControl> Window;
  std::unique_ptr<TBenchPanel> Host;
  TBenchPanel* Root = nullptr;
  std::vector<TControl*> Controls; // the root, then each panel and its leaves, in tree order
  TBenchLeaf* FirstLeaf = nullptr;

  TScreen()
  {
    Window = native(TNativeKind::Form);
    Window->setBounds(QRect(0, 0, kHostWidths[1], kHostHeight));
    Window->setVisible(true);
    Host = std::make_unique<TBenchPanel>(nullptr);
    Host->SetParent(Window.get());
    Host->Obj()->setBounds(QRect(0, 0, kHostWidths[0], kHostHeight));
    Root = static_cast<TBenchPanel*>(Host->AddControl(std::make_unique<TBenchPanel>(Host.get())));
    Root->SetFlexDirection(TFlexDirection::Column);
    Controls.push_back(Root);
    for (int p = 0; p < panelCount(); ++p) {
      auto* panel = static_cast<TBenchPanel*>(Root->AddControl(std::make_unique<TBenchPanel>(Root)));
      Controls.push_back(panel);
      for (int l = 0; l < leavesPerPanel(); ++l) {
        auto* leaf = static_cast<TBenchLeaf*>(
            panel->AddControl(std::make_unique<TBenchLeaf>(panel, QString::number(p * leavesPerPanel() + l))));
        Controls.push_back(leaf);
        if (!FirstLeaf)
          FirstLeaf = leaf;
      }
    }
  }

  void setHostWidth(int width) { Host->Obj()->setBounds(QRect(0, 0, width, kHostHeight)); }
};

std::unique_ptr<TGuiPlatform> gPlatform;
int gArgc = 1;
char gProgram[] = "vynd_bench_container_realign";
char* gArgv[] = {gProgram, nullptr};

void startPlatform()
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gPlatform = createQtGuiPlatform(gArgc, gArgv);
}

void realignFull(benchmark::State& state)
{
  TScreen screen;
  // The first pass gives every control its native parent; the measure is of the passes after.
  screen.Root->Realign();
  size_t turn = 0;
  for (auto _ : state) {
    screen.setHostWidth(kHostWidths[++turn % 2]);
    screen.Root->Realign();
  }
}

void realignOneLeaf(benchmark::State& state)
{
  TScreen screen;
  screen.Root->Realign();
  size_t turn = 0;
  for (auto _ : state) {
    screen.FirstLeaf->SetSizeLimit(TSizeLimit::MinWidth, ++turn % 2 ? 90.0f : 60.0f);
    screen.Root->Realign();
  }
}

// The anchor: the same tree of plain widgets, given our rectangles at both widths in turn.
void plainWidgets(benchmark::State& state)
{
  TScreen screen;
  std::array<std::vector<QRect>, 2> rects;
  for (size_t w = 0; w < 2; ++w) {
    screen.setHostWidth(kHostWidths[w]);
    screen.Root->Realign();
    rects[w].push_back(screen.Host->Obj()->bounds());
    for (const TControl* control : screen.Controls)
      rects[w].push_back(control->Obj()->bounds());
  }
  QWidget window;
  window.setGeometry(0, 0, kHostWidths[1], kHostHeight);
  std::vector<QWidget*> widgets;
  auto* host = new QWidget(&window);
  widgets.push_back(host);
  auto* root = new QWidget(host);
  widgets.push_back(root);
  for (int p = 0; p < panelCount(); ++p) {
    auto* panel = new QWidget(root);
    widgets.push_back(panel);
    for (int l = 0; l < leavesPerPanel(); ++l)
      widgets.push_back(new QWidget(panel));
  }
  window.show();
  size_t turn = 0;
  for (auto _ : state) {
    const std::vector<QRect>& set = rects[++turn % 2];
    for (size_t i = 0; i < widgets.size(); ++i)
      widgets[i]->setGeometry(set[i]);
  }
}

constexpr TPair kPairs[] = {
    {"realign_full", realignFull, plainWidgets, "qt_geometry"},
    {"realign_one_leaf", realignOneLeaf, plainWidgets, "qt_geometry"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMicrosecond, "Time per pass over 1,000 controls, ours / Qt's:", startPlatform);
  gPlatform.reset();
  return result;
}
