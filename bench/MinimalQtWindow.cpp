// The anchor of StartupBench: a minimal Qt Widgets program that shows one window and quits
// once it is shown.
#include <QApplication>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

namespace {

class TWindow : public QWidget {
protected:
  void showEvent(QShowEvent*) override { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }
};

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  TWindow window;
  window.resize(640, 480);
  window.setWindowTitle(QStringLiteral("Vynd"));
  window.show();
  return QApplication::exec();
}
