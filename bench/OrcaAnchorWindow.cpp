// The anchor of the screen-reader latency benchmark: a plain Qt Widgets window, with none of
// the program's own accessibility code, that the same Orca reads in the same run. Its title is
// "Anchor"; it holds an edit named "Name" by its label, where it opens, and a push button
// "Start". Tab moves between them. It ends when its window is closed, or when it is terminated.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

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
  label->setBuddy(edit);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(button);
  window.show();
  return QApplication::exec();
}
