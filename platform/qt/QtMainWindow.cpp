// The main window over Qt Widgets: see QtMainWindow.h.
#include "platform/qt/QtMainWindow.h"

#include "platform/qt/QtForm.h"
#include "platform/qt/QtPngIcons.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/qt/accessible/QtAccessibleControl.h"

#include <QAccessibleWidget>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

// The status bars that exist, by address (main thread only): the accessible factory looks them
// up without touching the objects Qt hands it, some of which come from libraries built without
// type information (Qt WebEngine's), where a dynamic_cast or a virtual call would fail.
std::unordered_set<const QObject*>& statusBars()
{
  static std::unordered_set<const QObject*> bars;
  return bars;
}

// The main window's status bar: its panels, listed for the accessible factory below; a left
// press reports its position.
class TMainStatusBar : public TStatusBarWidget {
public:
  TMainStatusBar(QWidget* parent, std::function<void(int)> onClick)
      : TStatusBarWidget(TMainWindowView::kStatusPanelCount, TMainWindowView::kStatusPanelWidth, parent),
        fOnClick(std::move(onClick))
  {
    statusBars().insert(this);
    setObjectName(u"statusBar"_s);
  }
  ~TMainStatusBar() override { statusBars().erase(this); }

protected:
  void mousePressEvent(QMouseEvent* event) override
  {
    if (event->button() == Qt::LeftButton && fOnClick)
      fOnClick(event->position().toPoint().x());
  }

private:
  std::function<void(int)> fOnClick;
};

// Screen readers find the status bar by its role.
QAccessibleInterface* statusBarAccessible(const QString&, QObject* object)
{
  if (!statusBars().contains(object))
    return nullptr;
  auto* bar = static_cast<TMainStatusBar*>(object);
  return bar ? new QAccessibleWidget(bar, QAccessible::StatusBar) : nullptr;
}

class TQtMainWindow : public TQtForm, public TMainWindowView {
public:
  TQtMainWindow(TMainWindowView::TEvents events, TSpeechOutput& speech)
      : TQtForm(speech), TMainWindowView(std::move(events))
  {
    widget()->setWindowIcon(programIcon());
    fMainPanel = createQtNativeControl(TNativeKind::Panel, speech);
    fMainPanel->setComponentName(u"MainPanel"_s);
    // The panel only holds the screen's controls: Tab never stops on it, where a screen reader
    // would have nothing to read.
    fMainPanel->setTabStop(false);
    fMainPanel->setNativeParent(this);
    fStatusBar = new TMainStatusBar(widget(), mainEvents().onStatusBarClick);
  }

  void shownByProgram() override
  {
    if (mainEvents().onShown)
      mainEvents().onShown();
  }

  void minimize() override { widget()->showMinimized(); }
  void bringWindowToFront() override { bringWidgetToFront(widget()); }
  void closeForGood() override { widget()->hide(); }

  TNativeControl& mainPanel() override { return *fMainPanel; }
  // In the client area, below the menu bar.
  void setStatusBarGeometry(const QRect& rect) override { fStatusBar->setGeometry(rect.translated(0, clientTop())); }
  void setStatusBarFontSize(int points) override
  {
    QFont font = fStatusBar->font();
    font.setPointSize(points);
    fStatusBar->setFont(font);
  }
  int statusPanelWidth(int index) const override { return fStatusBar->panelWidth(index); }
  void setStatusPanelWidth(int index, int width) override { fStatusBar->setPanelWidth(index, width); }
  void setStatusText(int index, const QString& text) override { fStatusBar->panel(index)->setText(text); }
  QString statusText(int index) const override { return fStatusBar->panel(index)->text(); }

private:
  std::unique_ptr<TNativeControl> fMainPanel;
  TMainStatusBar* fStatusBar; // the form widget's child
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

std::unique_ptr<TNativeControl> createQtMainWindow(TMainWindowView::TEvents events, TSpeechOutput& speech)
{
  // Before the widgets exist, so that no interface of Qt's own is ever cached for them.
  installQtAccessibleFactory();
  installQtAccessibleFactoryOnce("vyndStatusBarAccessible", statusBarAccessible);
  return std::make_unique<TQtMainWindow>(std::move(events), speech);
}
