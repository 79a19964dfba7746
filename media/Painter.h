// TPainter, the small drawing object scripts draw with on a canvas (a picture being built, a
// paint box, a game item), and TPaintStyle, which says whether colour writes and shapes use
// the brush, the pen or both. The core makes one painter at start-up (GlobalPainter), shared
// by every picture modification; whoever attaches it leaves it attached until the next attach.
//
// Every drawing does nothing while no canvas is attached; measuring gives -1, Color clrDefault,
// StrokeWidth and TextSize 0.
//
// Kept quirks, named in TPainterQuirk and tested by name.
//
// Main thread only.
#pragma once

#include "core/NamedColors.h"
#include "core/Object.h"

#include <QString>

class TBitMapImage;
class TNativePaintCanvas;
class THtScriptParser;
struct TClassInfo;

// Script-visible, in this order.
enum class TPaintStyle { psFill, psFillAndStroke, psStroke };

enum class TPainterQuirk {
  // DrawStretchBitmap's rectangle ends at left + width - 1 and top + height - 1, and canvas
  // rectangles leave out their right and bottom edge: the picture covers width - 1 by
  // height - 1 pixels.
  StretchLeavesOutTheLastRowAndColumn,
  // Attach writes white under the style in force before it (psFill for a new painter), then
  // switches to psStroke: after a first attach only the brush is white, the pen stays black.
  AttachWhiteFollowsThePreviousStyle,
};

// What Attach resets the drawing state to.
inline constexpr TColor kAttachColor = 88; // white
inline constexpr quint16 kAttachStrokeWidth = 1;
inline constexpr quint16 kAttachTextSize = 20;

class TPainter : public TObject {
public:
  TPainter() = default;
  TPainter(const TPainter&) = delete;
  TPainter& operator=(const TPainter&) = delete;

  // Sets owner, canvas and drawing area, then, with a canvas, resets the drawing state (see
  // TPainterQuirk) and clears to black when clear is set.
  TPainter* Attach(TObject* owner, TNativePaintCanvas* canvas, qint32 width, qint32 height, bool clear);
  // Black over (0, 0, Width, Height).
  void Clear();
  TObject* Owner() const { return fOwner; }
  // Without background, top left at (x, y), in the current font; an empty text changes nothing.
  void DrawText(const QString& text, qint32 x, qint32 y);
  qint32 TextWidth(const QString& text) const;
  qint32 TextHeight(const QString& text) const;
  void DrawBitmap(TBitMapImage* bmp, qint32 left, qint32 top);
  void DrawStretchBitmap(TBitMapImage* bmp, qint32 left, qint32 top, qint32 width, qint32 height);
  void drawPoint(qint32 x, qint32 y);
  // The brush is solid for psFill and psFillAndStroke, clear for psStroke; the outline is
  // always drawn, over (left, top) to (left + width, top + height).
  void drawRectangle(qint32 left, qint32 top, qint32 width, qint32 height);
  void drawOval(qint32 left, qint32 top, qint32 width, qint32 height);
  // The end point itself is not set.
  void drawLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

  qint32 Width() const { return fWidth; }
  qint32 Height() const { return fHeight; }
  quint16 GetStrokeWidth() const;
  void SetStrokeWidth(quint16 value);
  quint16 GetTextSize() const;
  void SetTextSize(quint16 value);
  TPaintStyle GetStyle() const { return fStyle; }
  void SetStyle(TPaintStyle value) { fStyle = value; }
  // The palette colour nearest to the brush (psFill) or the pen (the other styles).
  TColor GetColor() const;
  // The pen and the font for psFillAndStroke and psStroke, the brush for psFill and
  // psFillAndStroke: the style is chosen before the colour.
  void SetColor(TColor value);
  TNativePaintCanvas* Canvas() const { return fCanvas; }

  static const TClassInfo& ScriptClassInfo();

private:
  void setBrushForShape();

  TObject* fOwner = nullptr;
  TNativePaintCanvas* fCanvas = nullptr;
  qint32 fWidth = 0;
  qint32 fHeight = 0;
  TPaintStyle fStyle = TPaintStyle::psFill;
};

// The enumeration TPaintStyle and the classes TPainter, TBitMapImage and TImageManager.
void RegisterPictureScripts(THtScriptParser* global);
