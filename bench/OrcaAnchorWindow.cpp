// The anchor of the screen-reader latency benchmark: a plain Qt Widgets window, with none of
// the program's own accessibility code, that the same Orca reads in the same run. It holds an
// edit named "Name" by its label, where it opens, a push button "Start" and a plain tree of
// kRows rows "row01", "row02", ... (the first current), the peer of the program's games list.
// Tab moves between them. Two forms:
// - no argument: a bare top-level widget titled "Anchor", which screen readers present as a
//   panel of no role;
// - "--frame": the same controls in a QMainWindow titled "Frame", which screen readers present
//   as a frame, as they present the program's windows. Orca checks the window of each focus
//   change in a frame (it starts a process that reads the program's command line), so Tab and
//   Down cost it more there than in a bare window.
// It ends when its window is closed, or when it is terminated.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <memory>

namespace {

// As many rows as the program's games list has in the benchmark (OrcaLatencyBench.cpp).
constexpr int kRows = 24;

// Fills `window` with the controls, in the order of the focus chain.
void addControls(QWidget& window)
{
  auto* layout = new QHBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("Name"), &window);
  auto* edit = new QLineEdit(&window);
  auto* button = new QPushButton(QStringLiteral("Start"), &window);
  auto* tree = new QTreeWidget(&window);
  label->setBuddy(edit);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  for (int row = 1; row <= kRows; ++row)
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("row%1").arg(row, 2, 10, QLatin1Char('0'))}));
  tree->setCurrentItem(tree->topLevelItem(0));
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(button);
  layout->addWidget(tree);
  edit->setFocus();
}

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  const bool frame = QApplication::arguments().contains(QStringLiteral("--frame"));
  std::unique_ptr<QWidget> window;
  if (frame) {
    auto main = std::make_unique<QMainWindow>();
    main->setWindowTitle(QStringLiteral("Frame"));
    auto* central = new QWidget(main.get());
    addControls(*central);
    main->setCentralWidget(central);
    window = std::move(main);
  } else {
    window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Anchor"));
    addControls(*window);
  }
  window->show();
  return QApplication::exec();
}
