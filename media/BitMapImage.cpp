// One picture and its script class: see BitMapImage.h.
#include "media/BitMapImage.h"

#include "appcore/CoreGlobals.h"
#include "core/ContainedPath.h"
#include "core/FileRead.h"
#include "core/StrUtils.h"
#include "media/ImageManager.h"
#include "media/Painter.h"
#include "platform/GuiPlatform.h"
#include "scripter/ClassBuilder.h"
#include "scripter/EventAdapters.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptFunc.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// The size is given apart because the literal's array also holds a closing zero: 8 of its 9 bytes
// are compared.
constexpr qsizetype kPngSignatureSize = 8;

// Raises when no platform is installed, so callers use the reference without a check.
TPictureLibrary& pictureLibrary()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    throw EPictureError(u"No picture library"_s);
  return platform->pictures();
}

// The format the data hold, by their first bytes; the extension (in any letter case) only
// for data that start with neither signature, so that they fail with that format's error.
TPictureFormat formatOf(const QByteArray& bytes, const QString& name)
{
  if (bytes.startsWith(QByteArrayView(kPngSignature, kPngSignatureSize)))
    return TPictureFormat::Png;
  if (bytes.startsWith("BM"))
    return TPictureFormat::Bmp;
  return name.endsWith(u".png"_s, Qt::CaseInsensitive) ? TPictureFormat::Png : TPictureFormat::Bmp;
}

// Turns the reader's errors into EPictureError, the one type that TImageManager::Find catches. A
// missing resource is reported by its resource name, other failures with the reader's own text.
QByteArray readEmbedded(const QString& name)
{
  const QString resName = pathToResName(name);
  try {
    return readCappedResource(QString::fromUtf16(kEmbeddedPicturesFolder) + resName, kMaxPictureBytes);
  } catch (const EFileReadError& e) {
    if (e.failure() == TFileReadFailure::Missing)
      throw EPictureError(u"Resource %1 not found"_s.arg(resName));
    throw EPictureError(e.message());
  }
}

// Called before a blank is made, so a script's size is refused before any pixels are allocated:
// 8192 x 8192 passes, 0 or 8193 on either side raises.
void checkMemorySize(qint32 width, qint32 height)
{
  if (width < 1 || height < 1 || width > kMaxMemorySide || height > kMaxMemorySide)
    throw EPictureError(u"Picture size %1 x %2 is out of range"_s.arg(width).arg(height));
}

} // namespace

qint64 pictureClockNow()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  return platform ? platform->mainLoop().now() : 0;
}

// The file name is set before the source is known, so it reads as folder, "/" and name even when
// the picture comes from the embedded ones.
TBitMapImage::TBitMapImage(const QString& imgDir, const QString& name)
    : fLastUsed(pictureClockNow()), fFileName(imgDir + u'/' + name)
{
  // 1. The file inside the image folder; 2. else the embedded picture of that resource name.
  QByteArray bytes;
  // The embedded picture is tried when containedFile gives no path. A file that is found but can't
  // be read raises instead of falling back.
  if (const std::optional<QString> path = containedFile(imgDir, name)) {
    try {
      bytes = readCappedFile(*path, kMaxPictureBytes);
    } catch (const EFileReadError& e) {
      throw EPictureError(e.message());
    }
  } else {
    bytes = readEmbedded(name);
  }
  fBitmap = DecodePicture(bytes, name);
}

TBitMapImage::TBitMapImage(qint32 width, qint32 height) : fLastUsed(pictureClockNow())
{
  checkMemorySize(width, height);
  // The minimum is applied after the check: 2 x 10 becomes 4 x 10, while 0 x 10 has already been
  // refused.
  fBitmap = pictureLibrary().blank(QSize(std::max(width, kMinBlankSide), std::max(height, kMinBlankSide)), true);
}

// Defaulted here and not in the header, where TNativePicture is only declared and unique_ptr could
// not delete it.
TBitMapImage::~TBitMapImage() = default;

// The unique_ptr frees the object if reading or decoding raises; release then hands it to the
// caller. It has no store, which is what lets mayFreeImage allow a script to free it.
TBitMapImage* TBitMapImage::CreateEmbedded(const QString& name)
{
  std::unique_ptr<TBitMapImage> image(new TBitMapImage());
  image->fLastUsed = pictureClockNow();
  image->fFileName = name;
  image->fBitmap = DecodePicture(readEmbedded(name), name);
  return image.release();
}

std::unique_ptr<TBitMapImage> TBitMapImage::Copy() const
{
  // The private constructor leaves the store null and both once-flags false, so the copy can be
  // resized and modified even if its source already was.
  std::unique_ptr<TBitMapImage> copy(new TBitMapImage());
  copy->fLastUsed = pictureClockNow();
  copy->fFileName = fFileName;
  // The size goes straight to the library without checkMemorySize, since a loaded picture may have
  // sides above kMaxMemorySide. A source without pixels gives a copy without pixels.
  if (fBitmap) {
    // A blank is black, so the source's transparent black pixels, left out, stay black.
    copy->fBitmap = pictureLibrary().blank(fBitmap->size(), fBitmap->transparentBlack());
    copy->fBitmap->canvas().drawPicture(*fBitmap, QPoint(0, 0));
  }
  return copy;
}

std::unique_ptr<TNativePicture> DecodePicture(const QByteArray& bytes, const QString& name)
{
  QString error;
  std::unique_ptr<TNativePicture> picture =
      pictureLibrary().decode(bytes, formatOf(bytes, name), kMaxPictureSide, error);
  // A null result becomes an exception here, so callers store the picture without checking it.
  if (!picture)
    throw EPictureError(u"Cannot load picture %1: %2"_s.arg(name, error));
  return picture;
}

TBitMapImage* TBitMapImage::Resize(qint32 width, qint32 height)
{
  // The first call that succeeds decides: after Resize(50, 70), Resize(100, 140) returns the
  // picture still at 50 x 70.
  if (fResized)
    return this;
  // A picture already of that size keeps its pixels and transparent colour, yet the call still
  // uses up the one resize.
  if (!fBitmap || fBitmap->size() != QSize(width, height)) {
    // Raises before anything changes, so after a refused size the old picture stays and a later
    // Resize can still work.
    checkMemorySize(width, height);
    std::unique_ptr<TNativePicture> resized = pictureLibrary().blank(QSize(width, height), false);
    if (fBitmap)
      resized->canvas().stretchPicture(*fBitmap, QRect(0, 0, width, height));
    // The old picture is freed here, after it has been stretched into the new one; a pointer taken
    // from Obj() before this call must not be used afterwards.
    fBitmap = std::move(resized);
  }
  fResized = true;
  return this;
}

TBitMapImage* TBitMapImage::Modify(const std::function<void(TPainter&)>& callback, bool clearArea, TObject* owner)
{
  // A call without pixels or without a callback returns before the flag is set, so a later call
  // can still draw.
  if (fModify || !fBitmap || !callback)
    return this;
  // The core's shared painter; a painter of its own for this call when no core runs.
  TPainter own;
  auto* shared = dynamic_cast<TPainter*>(GlobalPainter);
  TPainter& painter = shared ? *shared : own;
  painter.Attach(owner, &fBitmap->canvas(), Width(), Height(), clearArea);
  callback(painter);
  // Set after the callback returns: one that raises leaves the picture open to another Modify.
  fModify = true;
  return this;
}

void TBitMapImage::Update()
{
  fLastUsed = pictureClockNow();
}

qint32 TBitMapImage::Width() const
{
  return fBitmap ? fBitmap->size().width() : 0;
}

qint32 TBitMapImage::Height() const
{
  return fBitmap ? fBitmap->size().height() : 0;
}

// ---- script class

namespace {

// The forms of modify: (callback), (callback, clrArea), (callback, clrArea, owner); the
// callback runs as a notify event whose sender is the painter.
bool imageHandler(TMemberCall& call)
{
  // Takes nothing but a call of "modify", in any letter case, on a picture; for the rest it
  // returns false.
  auto* image = dynamic_cast<TBitMapImage*>(call.Instance);
  if (!image || call.IsSetter || call.Name.compare(u"modify"_s, Qt::CaseInsensitive) != 0)
    return false;
  // At most three arguments are read; a clrArea left out counts as false and an owner left out as
  // nullptr.
  const qint32 n = std::min(call.Args.Count(), 3);
  const TScriptArgs args = call.Last(std::max(n, 1));
  auto* func = dynamic_cast<TScriptFunc*>(VarToObject(args.Value(0)));
  const bool clearArea = n > 1 && args.Boolean(1);
  TObject* owner = n > 2 ? VarToObject(args.Value(2)) : nullptr;
  std::function<void(TPainter&)> callback;
  if (func)
    callback = [func](TPainter& painter) {
      TNotifyEvent event;
      event.Bind(func);
      event(&painter);
    };
  // The result is the picture itself, drawn on or not, so a script can go on with it in the same
  // expression.
  call.Result = VarFromObject(image->Modify(callback, clearArea, owner));
  return true;
}

TBitMapImage* createEmbedded(const QString& name)
{
  return TBitMapImage::CreateEmbedded(name);
}

// Scripts free only the pictures they made themselves; a store frees its own.
bool mayFreeImage(const TObject* object)
{
  // TImageManager::add sets the store, so whatever a store holds is refused here.
  return static_cast<const TBitMapImage*>(object)->Store() == nullptr;
}

} // namespace

const TClassInfo& TBitMapImage::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TBitMapImage>(u"TBitMapImage"_s, u"images"_s, &TObjectClassInfo())
                                     .Factory<&createEmbedded>(u"Create(FN: string)"_s)
                                     .Method<&TBitMapImage::Resize>(u"Resize(aWidth, aHeight: Integer): TBitMapImage"_s)
                                     .Method<&TBitMapImage::Update>(u"Update()"_s)
                                     .Property<&TBitMapImage::Width>(u"Width"_s, u"Integer"_s)
                                     .Property<&TBitMapImage::Height>(u"Height"_s, u"Integer"_s)
                                     .Property<&TBitMapImage::FileName>(u"FileName"_s, u"string"_s)
                                     .Handler(&imageHandler)
                                     .MayFree(&mayFreeImage)
                                     .Build());
  return filed.Info;
}
