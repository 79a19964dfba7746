// zlib data (RFC 1950, deflate, 15-bit window) over raw bytes: one-shot compression at the
// default level and an inflater whose output is capped, since the inflated size is not stored.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

struct z_stream_s;

// Default cap on inflated data: far above any value the program stores or receives, low
// enough that a hostile "zip bomb" cannot exhaust memory.
inline constexpr qsizetype kMaxInflatedSize = qsizetype(64) * 1024 * 1024;

// The zlib compression of `data` at the default level.
QByteArray zlibCompress(QByteArrayView data);

// Inflates the whole of `data`. Raises EZDecompressionError with zlib's message when the data
// is damaged or ends before its end marker, and when it inflates to more than `maxSize` bytes.
// Bytes after the end marker are ignored.
QByteArray zlibInflate(QByteArrayView data, qsizetype maxSize = kMaxInflatedSize);

// Inflates zlib data piece by piece, for callers that pass the output on as it comes. The
// input is not copied: it must outlive the inflater. Errors as zlibInflate, raised by read().
class TZlibInflater {
public:
  explicit TZlibInflater(QByteArrayView data, qsizetype maxSize = kMaxInflatedSize);
  ~TZlibInflater();
  TZlibInflater(const TZlibInflater&) = delete;
  TZlibInflater& operator=(const TZlibInflater&) = delete;

  // Writes up to `size` inflated bytes to `out` and gives their count; fewer than `size`
  // only once the end marker is reached.
  qsizetype read(char* out, qsizetype size);
  // The end marker has been reached: every later read gives 0.
  bool atEnd() const { return fEnded; }

private:
  // Hands zlib the next piece of input when it has used up the previous one.
  void feedInput();
  // Called with exactly maxSize bytes produced: reaches the end marker or raises.
  void expectEnd();
  [[noreturn]] void fail(int zlibCode);

  std::unique_ptr<z_stream_s> fStream;
  QByteArrayView fInput;
  qsizetype fInputUsed = 0; // bytes of fInput already handed to zlib
  qsizetype fMaxSize;
  qsizetype fTotalOut = 0;
  bool fEnded = false;
};
