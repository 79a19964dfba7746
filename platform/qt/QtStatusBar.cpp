// Status bars over Qt Widgets: see QtStatusBar.h.
#include "platform/qt/QtStatusBar.h"

#include <QLabel>

#include <algorithm>

TStatusBarWidget::TStatusBarWidget(int panelCount, int panelWidth, QWidget* parent) : QWidget(parent)
{
  for (int i = 0; i < std::max(panelCount, 1); ++i)
    addPanel(panelWidth);
  layoutPanels();
}

QLabel* TStatusBarWidget::addPanel(int width)
{
  auto* panel = new QLabel(this);
  panel->setAttribute(Qt::WA_TransparentForMouseEvents);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->resize(std::max(width, 0), height());
  panel->show();
  fPanels.push_back(panel);
  fWidths.push_back(std::max(width, 0));
  return panel;
}

void TStatusBarWidget::setPanelCount(int count)
{
  count = std::max(count, 1);
  while (panelCount() > count) {
    delete fPanels.back();
    fPanels.pop_back();
    fWidths.pop_back();
  }
  while (panelCount() < count)
    addPanel(0);
  layoutPanels();
}

void TStatusBarWidget::setPanelWidth(int index, int width)
{
  fWidths.at(size_t(index)) = std::max(width, 0);
  layoutPanels();
}

void TStatusBarWidget::layoutPanels()
{
  int left = 0;
  for (size_t i = 0; i < fPanels.size(); ++i) {
    const bool last = i + 1 == fPanels.size();
    const int shown = last ? std::max(fWidths[i], width() - left) : fWidths[i];
    fPanels[i]->setGeometry(left, 0, shown, height());
    left += shown;
  }
}

TQtStatusBar::TQtStatusBar(TSpeechOutput& speech)
    : TQtNativeControl(TNativeKind::StatusBar, std::make_unique<TQtControlWidget<TStatusBarWidget>>(), speech)
{
  dropEarlyAccessible();
}

int TQtStatusBar::panelWidth(int index) const
{
  return bar().panelWidth(index);
}

QString TQtStatusBar::panelText(int index) const
{
  return bar().panel(index)->text();
}

// The bar is named by its first panel unless it was given a name: a screen reader keeps the name
// it read until it is told of a change, and would read the room's first status text for the
// whole game.
void TQtStatusBar::setPanelText(int index, const QString& text)
{
  const bool renamed = index == 0 && accRecord().Name.isEmpty() && bar().panel(0)->text() != text;
  bar().panel(index)->setText(text);
  if (renamed)
    raiseAccEvent(TAccEvent::NameChange);
}
