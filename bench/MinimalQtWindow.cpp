// The anchor of StartupBench: a minimal Qt Widgets program that shows one window and quits
// once the window is shown and drawn. The program's side quits as its main window shows, and
// by then its first paint has run (the controls mark their areas to be drawn as the screen is
// built, and the window's expose draws them before the quit is reached), so the anchor ends at
// the same stage: its first paint done. A plain window marks nothing to draw by itself on the
// offscreen platform, so it asks for its paint as it shows.
#include <QApplication>
#include <QPaintEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

namespace {

class TWindow : public QWidget {
protected:
  void showEvent(QShowEvent*) override { update(); }
  void paintEvent(QPaintEvent* event) override
  {
    QWidget::paintEvent(event);
    if (!fPainted)
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    fPainted = true;
  }

private:
  bool fPainted = false;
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
