// What a host window's paint hook draws with: a small canvas over the backend's painter, in
// the window's client coordinates. The picture layer's painter builds on it.
//
// Main thread only, and only while the hook runs.
#pragma once

#include <QRect>
#include <QString>

class TNativePicture;

class TNativeCanvas {
public:
  virtual ~TNativeCanvas() = default;
  // Colours as native values 0x00BBGGRR.
  virtual void fillRect(const QRect& rect, quint32 color) = 0;
  // One line of text at the rectangle's top left, in the window's font.
  virtual void drawText(const QRect& rect, const QString& text, quint32 color) = 0;
  // The picture stretched over the rectangle (nearest pixel), its transparent colour left out.
  virtual void stretchPicture(const TNativePicture& picture, const QRect& target) = 0;
};
