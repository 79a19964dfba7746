// The widget of a static text control, shared by the control and its factory.
#pragma once

#include <QPainter>
#include <QString>
#include <QWidget>

// A text painted in the widget's font and colour. Not a QLabel: a label tells screen readers
// of every change of its text by itself, and only the annotation calls may raise events.
class TStaticText : public QWidget {
public:
  const QString& text() const { return fText; }
  void setText(const QString& text)
  {
    fText = text;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, fText);
  }

private:
  QString fText;
};
