// The anchor of StartupBench: a minimal Qt Widgets program that shows one window and ends as
// the program's side does once its main window shows: with a queued exit. Not quit, which in
// Qt 6 first closes every window: the window then closed before its first expose was drawn,
// while the program's side draws its main window before its exit runs, so the pair compared a
// drawn window with an undrawn one.
#include <QApplication>
#include <QShowEvent>
#include <QWidget>

namespace {

class TWindow : public QWidget {
protected:
  void showEvent(QShowEvent*) override
  {
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  }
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
