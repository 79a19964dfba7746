// The program's own host window (native kind Layout), the native window of every panel, screen
// and game panel. Both backends mix this class into their native control of that kind; the
// rules shared by both live here:
// - background: the window shows its parent's background (it is not opaque) or paints its own
//   colour; then the paint hook runs with a canvas and the client rectangle;
// - BufferedChildrens: whether the children paint through an off-screen buffer (Qt's backing
//   store always does; the flag is kept for what the program reads of it). A change is passed
//   down the native tree: each child host window that takes the flag from its parent
//   (ParentBufferedChildrens) takes the new value and passes it on in turn;
// - KeepBuffer: the window paints into one client-sized buffer kept between paints, freed on
//   every size change (and on a move while the parent's background shows through);
// - the inset: an inner margin on all four sides, which the container reads for its host size;
// - the auto-size flag, which the panel's layout reads.
//
// Main thread only.
#pragma once

#include "platform/NativeCanvas.h"
#include "platform/NativeControl.h"

#include <functional>
#include <vector>

class TNativeHostWindow {
public:
  TNativeHostWindow() = default;
  TNativeHostWindow(const TNativeHostWindow&) = delete;
  TNativeHostWindow& operator=(const TNativeHostWindow&) = delete;
  virtual ~TNativeHostWindow() = default;

  // Runs after the background is painted, with the canvas and the client rectangle.
  std::function<void(TNativeCanvas& canvas, const QRect& clientRect)> onPaint;

  bool showsParentBackground() const { return fShowsParentBackground; }
  void setShowsParentBackground(bool shows);
  bool bufferedChildrens() const { return fBufferedChildrens; }
  // A change is stored, stops taking the flag from the parent and reaches the children.
  void setBufferedChildrens(bool buffered);
  bool parentBufferedChildrens() const { return fParentBufferedChildrens; }
  // A change is stored; turned on in a window with a native parent, it takes the parent's flag.
  void setParentBufferedChildrens(bool fromParent);
  bool keepBuffer() const { return fKeepBuffer; }
  // A change is stored and frees the kept buffer.
  void setKeepBuffer(bool keep);
  // Whether the kept buffer exists now (made by the first paint while KeepBuffer is on).
  virtual bool hasKeptBuffer() const = 0;
  // What the paint hook draws changed: the window paints again.
  virtual void repaint() = 0;
  int hostInset() const { return fInset; }
  void setInset(int inset);
  bool autoSize() const { return fAutoSize; }
  void setAutoSize(bool autoSize) { fAutoSize = autoSize; }

protected:
  // The backend's native control this window is.
  virtual TNativeControl& nativeControl() = 0;
  // Its native children, back to front.
  virtual std::vector<TNativeControl*> nativeChildren() const = 0;
  virtual void freeKeptBuffer() = 0;
  // Repaints with the new background or inset.
  virtual void backgroundChanged() = 0;
  virtual void insetChanged() = 0;

private:
  // The parent's flag changed (or this window turned to take it): a window that takes it from
  // its parent takes the parent host window's flag, false under any other parent.
  void parentBufferedChanged();

  bool fShowsParentBackground = true;
  bool fBufferedChildrens = true;
  bool fParentBufferedChildrens = true;
  bool fKeepBuffer = false;
  bool fAutoSize = false;
  int fInset = 0;
};

// The host window a native control is; nullptr for every other kind and for nullptr.
TNativeHostWindow* hostWindowOf(TNativeControl* control);
