// The anchor of the screen-reader latency benchmark: a plain Qt Widgets window, with none of
// the program's own accessibility code, that the same Orca reads in the same run. Its title is
// "Anchor"; it holds an edit named "Name" by its label, where it opens, a push button "Start"
// and a plain tree of kRows rows "row01", "row02", ... (the first current), the peer of the
// program's games list. Tab moves between them. It ends when its window is closed, or when it
// is terminated.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

namespace {

// As many rows as the program's games list has in the benchmark (OrcaLatencyBench.cpp).
constexpr int kRows = 24;

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Anchor"));
  auto* layout = new QHBoxLayout(&window);
  // In the order of the focus chain.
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
  window.show();
  return QApplication::exec();
}
