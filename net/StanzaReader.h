// The stanza reader: cuts the server's stream text into pieces of complete top-level
// elements, each to be parsed as a document of its own.
//
// Cutting rules (the stream element is renamed first: every "<stream:" becomes "<stream_"
// and every "</stream:" becomes "</stream_", so no undeclared prefix reaches the parser):
//  1. Leading text up to the first "<" is kept with the next piece only where rule 6 cuts.
//     A buffer with text but no "<" reports TStep::NoMarkup and waits.
//  2. The element's name is the text after "<" up to the first "/>" (when it comes before
//     the first white space), else the first ">" (when that comes first), else the first
//     white space; it is taken only once the buffer holds a blank (U+0020), and stays empty
//     (re-taken on the next call) until then. An XML declaration, "<!ENTITY", "<!--",
//     "<!ATTLIST" or the stream header are cut at their first ">".
//  3. A first tag that ends with "/>" is a piece of its own.
//  4. When "</N><N" occurs, the piece runs from the buffer's start through that "</N>".
//  5. Otherwise the piece runs from the first "<" through the last "</N>" after "<N";
//     without one, the reader waits for more text.
// A piece may hold several top-level elements. The stream header becomes an empty element;
// declarations, comments and "<!...>" pieces are dropped; "</stream_stream>" ends the stream.
//
// Each call resumes the scans where the previous call stopped: a byte is looked at a bounded
// number of times while it waits in the buffer, so reading is linear in the stream's length.
//
// Received text can go straight into the reader's buffer (receiveBuffer) and wait there,
// unseen by the cutting rules, until it is handed over (handOver): the socket's bytes are then
// never copied between buffers, and the owner still decides how much of them the reader sees.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <string>
#include <string_view>

class TStanzaReader {
public:
  // The buffer may hold this much unprocessed text: no stanza of the service comes near it,
  // and a peer that never closes an element cannot make the client grow without bound.
  static constexpr qsizetype kMaxBuffer = qsizetype(64) * 1024 * 1024;

  enum class TStep {
    NeedMore,  // no complete piece yet
    Piece,     // `piece` shows the next piece, until the next call
    StreamEnd, // the server ended the stream; the handed-over text was dropped
    NoMarkup,  // the buffer holds text without any "<"; it stays until one arrives
  };

  // Appends received text and renames the stream prefix in it. False (and nothing appended)
  // when the buffer would exceed kMaxBuffer. Text that waits to be handed over stays after it.
  bool append(QByteArrayView text);
  // Where received text is appended to wait, unseen, until it is handed over. Only appending
  // is allowed; the reader's own text before it must stay as it is.
  QByteArray& receiveBuffer() { return fBuf; }
  // The received text that waits to be handed over.
  QByteArrayView waiting() const { return QByteArrayView(fBuf.constData() + fEnd, fBuf.size() - qsizetype(fEnd)); }
  // Hands over the first `size` bytes of the waiting text, as append would take them in.
  // False (and nothing handed over) when the buffer would exceed kMaxBuffer.
  bool handOver(qsizetype size);
  // Drops the first `size` bytes of the waiting text.
  void dropWaiting(qsizetype size);
  // The next step; after a Piece, call again for the one after it. The piece's bytes belong
  // to the reader and stay valid until the next call of any member.
  TStep next(QByteArrayView& piece);
  // Empties the buffer (the waiting text too) and forgets the element being assembled.
  void clear();
  // Gives the room the buffer took beyond the text it still holds back to the allocator
  // (after a large stanza). The last piece's bytes are then no longer valid.
  void releaseMemory();

  // The text handed over and not yet cut.
  qsizetype bufferedSize() const { return qsizetype(fEnd - fStart); }
  // The name of the element whose end is awaited; empty when none.
  const std::string& root() const { return fRoot; }

private:
  // Outcome of one cut attempt.
  enum class TCut { None, Piece, NoMarkup };

  TCut split();
  void cut(size_t from, size_t end);
  void resetScan();
  void compactIfDue();
  // Drops the buffer's first `size` bytes, all handed over.
  void dropFront(size_t size);
  // Drops the handed-over text (the waiting text stays) and the element being assembled.
  void dropHanded();
  bool computeName();
  // Renames the stream prefix where the text from `oldEnd` to fEnd completes it.
  void renamePrefix(size_t oldEnd);
  // The text handed over: what the cutting rules see.
  std::string_view text() const { return std::string_view(fBuf.constData(), fEnd); }

  // Received text: up to fEnd handed over, whose unprocessed part starts at fStart; the rest
  // waits to be handed over.
  QByteArray fBuf;
  size_t fStart = 0;
  size_t fEnd = 0;
  std::string fRoot;                    // name of the element being assembled
  size_t fPieceFrom = 0, fPieceEnd = 0; // the piece last cut, still in fBuf
  std::string fHeader;                  // the stream header piece made an empty element
  // A text the cutting rules search for again and again: its skip table (Horspool's) is built
  // once with it, where a general search would set one up on every call.
  struct TPattern {
    std::string text; // never empty
    std::array<quint32, 256> skip{};
    void assign(std::string value);
    // The first occurrence in buf[from, end); npos when none.
    size_t findIn(std::string_view buf, size_t from) const;
  };
  // The patterns the cutting rules look for, kept while the element name stays the same:
  // consecutive stanzas mostly share theirs, and the texts need not be built for each.
  struct TPatterns {
    bool built = false; // the texts below are those of `name` (which may be empty)
    std::string name;
    TPattern closeOpen; // "</N><N"
    TPattern open;      // "<N"
    TPattern close;     // "</N>"
  } fPatterns;

  // Scans of the unprocessed text, all in absolute positions of fBuf. Each `...From` is
  // where the scan continues; npos means "not found so far". resetScan sets every field to
  // what is written here (a field added here is added there).
  struct TScan {
    size_t textFrom = 0, nonBlank = std::string::npos, lt = std::string::npos;
    size_t gtFrom = 0, gt = std::string::npos;
    size_t wsFrom = 0, ws = std::string::npos, spaceFrom = 0, space = std::string::npos;
    bool nameDone = false; // the name is final for this buffer (a blank was present)
    std::string name;
    bool patternsReady = false; // the pattern scans below are for patternName
    std::string patternName;
    size_t closeOpenFrom = 0, closeOpen = std::string::npos; // "</N><N"
    size_t openFrom = 0, open = std::string::npos;           // "<N"
    size_t closeFrom = 0, lastClose = std::string::npos;     // last "</N>"
  } fScan;
};
