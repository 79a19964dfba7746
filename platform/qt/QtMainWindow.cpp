// The main window over Qt Widgets: see QtMainWindow.h.
#include "platform/qt/QtMainWindow.h"

#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <array>

namespace {

// The size the window opens with.
constexpr QSize kInitialSize{640, 480};

class TStatusBarWidget : public QWidget {
public:
  TStatusBarWidget(QWidget* parent, std::function<void(int)> onClick) : QWidget(parent), fOnClick(std::move(onClick))
  {
    setObjectName(QStringLiteral("statusBar"));
    int left = 0;
    for (QLabel*& panel : fPanels) {
      panel = new QLabel(this);
      panel->setAttribute(Qt::WA_TransparentForMouseEvents);
      panel->setFrameShape(QFrame::Panel);
      panel->setFrameShadow(QFrame::Sunken);
      panel->setGeometry(left, 0, TMainWindowView::kStatusPanelWidth, height());
      left += TMainWindowView::kStatusPanelWidth;
    }
  }
  QLabel* panel(int index) const { return fPanels[size_t(index)]; }

  void setPanelWidth(int index, int width)
  {
    fPanels[size_t(index)]->resize(std::max(width, 0), height());
    layoutPanels();
  }

protected:
  void mousePressEvent(QMouseEvent* event) override
  {
    if (event->button() == Qt::LeftButton && fOnClick)
      fOnClick(event->position().toPoint().x());
  }
  void resizeEvent(QResizeEvent*) override { layoutPanels(); }

private:
  void layoutPanels()
  {
    int left = 0;
    for (QLabel* panel : fPanels) {
      panel->setGeometry(left, 0, panel->width(), height());
      left += panel->width();
    }
  }

  std::array<QLabel*, TMainWindowView::kStatusPanelCount> fPanels{};
  std::function<void(int)> fOnClick;
};

class TMainWidget : public QWidget {
public:
  explicit TMainWidget(TMainWindowView::TEvents events) : fEvents(std::move(events))
  {
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(QIcon(QStringLiteral(":/content/MAINICON.png")));
    fMainPanel = new QWidget(this);
    fMainPanel->setObjectName(QStringLiteral("MainPanel"));
    fStatusBar = new TStatusBarWidget(this, fEvents.onStatusBarClick);
    resize(kInitialSize);
  }

  QWidget* mainPanel() const { return fMainPanel; }
  TStatusBarWidget* statusBar() const { return fStatusBar; }
  void closeForGood()
  {
    fClosingForGood = true;
    close();
  }

protected:
  void showEvent(QShowEvent* event) override
  {
    if (!event->spontaneous() && fEvents.onShown)
      fEvents.onShown();
  }
  void hideEvent(QHideEvent* event) override
  {
    if (!event->spontaneous() && fEvents.onHidden)
      fEvents.onHidden();
  }
  void closeEvent(QCloseEvent* event) override
  {
    if (fClosingForGood) {
      event->accept();
      return;
    }
    event->ignore();
    if (fEvents.onCloseQuery)
      fEvents.onCloseQuery();
  }
  void resizeEvent(QResizeEvent*) override
  {
    if (fEvents.onResized)
      fEvents.onResized();
  }

private:
  TMainWindowView::TEvents fEvents;
  QWidget* fMainPanel;
  TStatusBarWidget* fStatusBar;
  bool fClosingForGood = false;
};

class TQtMainWindow : public TMainWindowView {
public:
  explicit TQtMainWindow(TEvents events) : fWidget(std::make_unique<TMainWidget>(std::move(events))) {}

  void show() override { fWidget->show(); }
  void hide() override { fWidget->hide(); }
  void minimize() override { fWidget->showMinimized(); }
  void bringToFront() override { bringWidgetToFront(fWidget.get()); }
  bool isVisible() const override { return fWidget->isVisible(); }
  void close() override { fWidget->closeForGood(); }

  void setTitle(const QString& title) override { fWidget->setWindowTitle(title); }
  QString title() const override { return fWidget->windowTitle(); }
  QSize clientSize() const override { return fWidget->size(); }

  void setMainPanelGeometry(const QRect& rect) override { fWidget->mainPanel()->setGeometry(rect); }
  void setMainPanelVisible(bool visible) override { fWidget->mainPanel()->setVisible(visible); }
  void setStatusBarGeometry(const QRect& rect) override { fWidget->statusBar()->setGeometry(rect); }
  void setStatusBarFontSize(int points) override
  {
    QFont font = fWidget->statusBar()->font();
    font.setPointSize(points);
    fWidget->statusBar()->setFont(font);
  }
  int statusPanelWidth(int index) const override { return fWidget->statusBar()->panel(index)->width(); }
  void setStatusPanelWidth(int index, int width) override { fWidget->statusBar()->setPanelWidth(index, width); }
  void setStatusText(int index, const QString& text) override { fWidget->statusBar()->panel(index)->setText(text); }
  QString statusText(int index) const override { return fWidget->statusBar()->panel(index)->text(); }

private:
  std::unique_ptr<TMainWidget> fWidget;
};

} // namespace

void bringWidgetToFront(QWidget* widget)
{
  if (widget->isMinimized())
    widget->showNormal();
  else
    widget->show();
  widget->raise();
  widget->activateWindow();
}

std::unique_ptr<TMainWindowView> createQtMainWindow(TMainWindowView::TEvents events)
{
  return std::make_unique<TQtMainWindow>(std::move(events));
}
