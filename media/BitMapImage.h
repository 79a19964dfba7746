// TBitMapImage, one picture: loaded by name from an image folder or the embedded pictures, or
// made blank in memory; resized at most once and modified (drawn on through the shared
// painter) at most once in its life.
//
// Deviations kept on purpose:
// - A name is read from the image folder only as a relative path inside it (core/ContainedPath.h);
//   any other name goes straight to the embedded pictures.
// - The data decide the format: a PNG signature reads as PNG, "BM" as a Windows bitmap,
//   whatever the name's extension; only data with neither fall back to the extension.
// - Files and embedded pictures above kMaxPictureBytes, pictures above kMaxPictureSide on a
//   side, and blanks or resizes outside 1..kMaxMemorySide are refused with EPictureError.
// - FileName joins the image folder and the name with "/".
// - A script's TBitMapImage.Create(FN) reads FN from the embedded pictures only, never a path;
//   the picture is the script's to free.
//
// Main thread only.
#pragma once

#include "core/Exception.h"
#include "core/Object.h"

#include <QString>

#include <functional>
#include <memory>

class TImageManager;
class TNativePicture;
class TPainter;
struct TClassInfo;

// Embedded pictures: ":/content/images/" + the resource name; the list "IMGS" names them.
inline constexpr char16_t kEmbeddedPicturesFolder[] = u":/content/images/";
// A picture file or embedded picture larger than this is refused (outside data; the largest
// board picture is far below it).
inline constexpr qint64 kMaxPictureBytes = qint64(32) * 1024 * 1024;
// A decoded picture wider or higher than this is refused before its pixels are decoded.
inline constexpr int kMaxPictureSide = 16384;
// Blanks (Memory) and resizes take at most this many pixels a side: scripts choose the size.
inline constexpr int kMaxMemorySide = 8192;
// Blanks are at least this wide and high.
inline constexpr int kMinBlankSide = 4;

// The loader's error: a picture that is missing, unreadable, damaged or too large.
class EPictureError : public Exception {
public:
  using Exception::Exception;
};

class TBitMapImage : public TObject {
public:
  // Loads name from imgDir or the embedded pictures; raises EPictureError.
  TBitMapImage(const QString& imgDir, const QString& name);
  // A blank picture, each side at least kMinBlankSide, black as its transparent colour.
  TBitMapImage(qint32 width, qint32 height);
  TBitMapImage(const TBitMapImage&) = delete;
  TBitMapImage& operator=(const TBitMapImage&) = delete;
  ~TBitMapImage() override;

  // What a script's Create(FN) gives: name read from the embedded pictures only.
  static TBitMapImage* CreateEmbedded(const QString& name);
  // A new picture with the same pixels, size, transparent colour and file name, in no store,
  // neither resized nor modified yet (an animation's own copy of a card or piece).
  std::unique_ptr<TBitMapImage> Copy() const;

  // Once per picture: a picture of another size becomes a new blank of exactly that size
  // (no transparent colour) with the old one stretched into it.
  TBitMapImage* Resize(qint32 width, qint32 height);
  // Once per picture, and only with a callback: the shared painter attached to the picture
  // (cleared to black when clearArea) is handed to the callback.
  TBitMapImage* Modify(const std::function<void(TPainter&)>& callback, bool clearArea, TObject* owner);
  void Update();

  qint32 Width() const;
  qint32 Height() const;
  const QString& FileName() const { return fFileName; }
  // The main loop's clock (ms) when it was made or last asked for.
  qint64 LastUsed() const { return fLastUsed; }
  TNativePicture* Obj() const { return fBitmap.get(); }
  // The store that owns it; nullptr for a script's own.
  TImageManager* Store() const { return fStore; }
  void SetStore(TImageManager* store) { fStore = store; }

  static const TClassInfo& ScriptClassInfo();

private:
  TBitMapImage() = default;

  qint64 fLastUsed = 0;
  std::unique_ptr<TNativePicture> fBitmap;
  QString fFileName;
  bool fModify = false;
  bool fResized = false;
  TImageManager* fStore = nullptr;
};

// The loader: the picture that the data of a file or embedded picture called name hold, decoded
// by content (BitMapImage.h); raises EPictureError. Never nullptr.
std::unique_ptr<TNativePicture> DecodePicture(const QByteArray& bytes, const QString& name);

// The main loop's clock in ms; 0 without a platform.
qint64 pictureClockNow();
