// The stream decoders: see StreamDecoders.h.
#include "platform/qt/audio/StreamDecoders.h"

#include "core/CHandle.h"

#include <FLAC/stream_decoder.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// What the signature check reads first: enough for an OGG page header and the first packet's
// codec name ("OpusHead" at 28).
constexpr qsizetype kSignatureBytes = 36;
// A WAV "fmt " chunk carries at most this much that we read (the extensible form is 40).
constexpr quint32 kMaxWavFormatBytes = 64;
// How much a feed or a skip reads at a time.
constexpr qsizetype kFeedBytes = 16384;

// The source with the bytes already read for the signature put back in front.
class TPrefixedSource : public TAudioByteSource {
public:
  TPrefixedSource(TAudioByteSource& inner, QByteArray prefix) : fInner(inner), fPrefix(std::move(prefix)) {}
  // Hands out the prefix first and never mixes it with the source in one call, so a read may give
  // less than asked: with 6 prefix bytes left, a request for 16 gives 6, and the next call goes to
  // the source.
  qsizetype read(char* into, qsizetype max) override
  {
    if (fAt < fPrefix.size()) {
      const qsizetype n = std::min(max, fPrefix.size() - fAt);
      std::memcpy(into, fPrefix.constData() + fAt, size_t(n));
      fAt += n;
      return n;
    }
    return fInner.read(into, max);
  }
  // Reads exactly n bytes; false when the stream ends first.
  bool readExactly(char* into, qsizetype n)
  {
    while (n > 0) {
      const qsizetype got = read(into, n);
      if (got <= 0)
        return false;
      into += got;
      n -= got;
    }
    return true;
  }
  // Reads the bytes and drops them, at most kFeedBytes at a time, as the source is only read
  // forwards. Skipping 0 bytes succeeds without a read.
  bool skip(qint64 n)
  {
    char scratch[kFeedBytes];
    while (n > 0) {
      const qsizetype got = read(scratch, qsizetype(std::min<qint64>(n, kFeedBytes)));
      if (got <= 0)
        return false;
      n -= got;
    }
    return true;
  }

private:
  // Borrowed: the caller's source has to outlive the decoder that holds this object.
  TAudioByteSource& fInner;
  QByteArray fPrefix;
  qsizetype fAt = 0;
};

// Decoded frames waiting to be handed out (FLAC gives whole blocks through a callback).
class TFrameQueue {
public:
  void push(float sample) { fSamples.push_back(sample); }
  bool empty() const { return fSamples.empty(); }
  // The queue holds whole frames because writeCallback pushes fChannels samples for each one;
  // channels must be that same count, or the interleaving would shift. With 10 stereo samples
  // queued and room for 8 frames, 5 frames go out.
  qsizetype take(float* into, qsizetype maxFrames, int channels)
  {
    const qsizetype frames = std::min<qsizetype>(maxFrames, qsizetype(fSamples.size()) / channels);
    std::copy_n(fSamples.begin(), frames * channels, into);
    fSamples.erase(fSamples.begin(), fSamples.begin() + frames * channels);
    return frames;
  }

private:
  std::deque<float> fSamples;
};

// ---- OGG Vorbis

size_t vorbisRead(void* into, size_t size, size_t count, void* source)
{
  // The callback follows fread and counts items, not bytes: 4096 bytes read are 4096 items of size
  // 1 but 1024 of size 4. The max keeps a size of 0 from dividing by zero.
  return size_t(static_cast<TAudioByteSource*>(source)->read(static_cast<char*>(into), qsizetype(size * count)))
         / std::max<size_t>(size, 1);
}

// From open() on, fFile keeps the address of fSource, so an opened decoder must stay where it is;
// opened() puts it on the heap before opening it.
class TVorbisDecoder : public TAudioStreamDecoder {
public:
  explicit TVorbisDecoder(TPrefixedSource source) : fSource(std::move(source)) {}
  ~TVorbisDecoder() override
  {
    if (fOpen)
      ov_clear(&fFile);
  }
  bool open()
  {
    // Without seek and tell callbacks vorbisfile treats the source as a stream it can only read
    // forwards; without a close callback it leaves the source to its owner.
    const ov_callbacks callbacks{&vorbisRead, nullptr, nullptr, nullptr};
    fOpen = ov_open_callbacks(&fSource, &fFile, nullptr, 0, callbacks) == 0;
    if (!fOpen)
      return false;
    // Link -1 means the part of a chained stream that is being decoded now.
    const vorbis_info* info = ov_info(&fFile, -1);
    fRate = int(info->rate);
    fChannels = info->channels;
    return fRate > 0 && fChannels > 0;
  }
  int sampleRate() const override { return fRate; }
  int channels() const override { return fChannels; }
  qsizetype decode(float* into, qsizetype maxFrames) override
  {
    for (;;) {
      float** pcm = nullptr;
      int section = 0;
      // vorbisfile may give fewer frames than asked. The samples stay in its own memory, one array
      // per channel, so they are copied out interleaved before the next call.
      const long frames = ov_read_float(&fFile, &pcm, int(std::min<qsizetype>(maxFrames, 4096)), &section);
      if (frames == OV_HOLE)
        continue; // a gap in the data: go on with what follows
      // The end of the stream and an error other than a hole both come out as 0 frames.
      if (frames <= 0)
        return 0;
      // A chained stream may change its format; the channels stay as they began.
      const int channels = std::min(fChannels, ov_info(&fFile, -1)->channels);
      // The output keeps fChannels samples per frame. When a stereo stream turns mono, channels is
      // 1 and both sides take pcm[0]; channels beyond fChannels are dropped.
      for (long i = 0; i < frames; ++i)
        for (int c = 0; c < fChannels; ++c)
          into[i * fChannels + c] = pcm[std::min(c, channels - 1)][i];
      return frames;
    }
  }

private:
  TPrefixedSource fSource;
  OggVorbis_File fFile{};
  bool fOpen = false;
  int fRate = 0;
  int fChannels = 0;
};

// ---- FLAC

using TFlacDecoderHandle = TCHandle<FLAC__StreamDecoder, FLAC__stream_decoder_delete>;

// libFLAC pushes whole blocks through writeCallback into fQueue and decode() pulls from there, so
// what exceeds the caller's room waits for the next call. The callbacks get this object's address
// in open(), so it must not move afterwards.
class TFlacDecoder : public TAudioStreamDecoder {
public:
  explicit TFlacDecoder(TPrefixedSource source) : fSource(std::move(source)) {}
  bool open()
  {
    fDecoder.reset(FLAC__stream_decoder_new());
    if (!fDecoder
        || FLAC__stream_decoder_init_stream(fDecoder.get(),
                                            &readCallback,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            &eofCallback,
                                            &writeCallback,
                                            &metadataCallback,
                                            &errorCallback,
                                            this)
               != FLAC__STREAM_DECODER_INIT_STATUS_OK)
      return false;
    // metadataCallback fills in the format during this call. A stream without a usable STREAMINFO
    // block leaves the rate or the channels at 0 and is refused.
    return FLAC__stream_decoder_process_until_end_of_metadata(fDecoder.get()) && fRate > 0 && fChannels > 0;
  }
  ~TFlacDecoder() override
  {
    // Runs in the destructor's body, while the source and the queue that the callbacks use still
    // exist.
    if (fDecoder)
      FLAC__stream_decoder_finish(fDecoder.get());
  }
  int sampleRate() const override { return fRate; }
  int channels() const override { return fChannels; }
  qsizetype decode(float* into, qsizetype maxFrames) override
  {
    // A step may bring metadata or nothing at all, so it repeats until samples are queued. Samples
    // already queued go out before a failure or the end is looked at.
    while (fQueue.empty()) {
      if (fFailed || FLAC__stream_decoder_get_state(fDecoder.get()) == FLAC__STREAM_DECODER_END_OF_STREAM
          || !FLAC__stream_decoder_process_single(fDecoder.get()))
        return 0;
    }
    return fQueue.take(into, maxFrames, fChannels);
  }

private:
  static FLAC__StreamDecoderReadStatus
  readCallback(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* self)
  {
    auto* decoder = static_cast<TFlacDecoder*>(self);
    // On entry *bytes is the room in the buffer, on return the number of bytes filled; a short
    // read is fine as long as it is not empty.
    const qsizetype got = decoder->fSource.read(reinterpret_cast<char*>(buffer), qsizetype(*bytes));
    *bytes = size_t(std::max<qsizetype>(got, 0));
    if (got <= 0) {
      decoder->fEnded = true;
      return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }
    return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
  }
  static FLAC__bool eofCallback(const FLAC__StreamDecoder*, void* self)
  {
    return static_cast<TFlacDecoder*>(self)->fEnded;
  }
  static FLAC__StreamDecoderWriteStatus
  writeCallback(const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const buffer[], void* self)
  {
    auto* decoder = static_cast<TFlacDecoder*>(self);
    // A frame header without a sample size falls back on the one from STREAMINFO.
    const unsigned bits = frame->header.bits_per_sample ? frame->header.bits_per_sample : decoder->fBits;
    // Full scale is 2 to the power of bits - 1: with 16 bits the scale is 1/32768, so -32768
    // becomes -1.0 and 16384 becomes 0.5. The clamp keeps the shift between 0 and 31.
    const float scale = 1.0f / float(1u << (std::clamp(bits, 1u, 32u) - 1));
    const int channels = std::min(int(frame->header.channels), decoder->fChannels);
    // Pushes fChannels samples per frame whatever the block holds, repeating its last channel if
    // it has fewer; TFrameQueue::take counts on this.
    for (unsigned i = 0; i < frame->header.blocksize; ++i)
      for (int c = 0; c < decoder->fChannels; ++c)
        decoder->fQueue.push(float(buffer[std::min(c, channels - 1)][i]) * scale);
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  }
  static void metadataCallback(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* self)
  {
    auto* decoder = static_cast<TFlacDecoder*>(self);
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
      return;
    decoder->fRate = int(metadata->data.stream_info.sample_rate);
    decoder->fChannels = int(metadata->data.stream_info.channels);
    decoder->fBits = metadata->data.stream_info.bits_per_sample;
  }
  static void errorCallback(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* self)
  {
    // Lost sync is a damaged spot the decoder finds its way past; the others end the stream.
    if (status != FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC)
      static_cast<TFlacDecoder*>(self)->fFailed = true;
  }

  TPrefixedSource fSource;
  TFlacDecoderHandle fDecoder;
  TFrameQueue fQueue;
  int fRate = 0;
  int fChannels = 0;
  unsigned fBits = 16;
  bool fEnded = false;
  bool fFailed = false;
};

// ---- MP3

using TMpg123Handle = TCHandle<mpg123_handle, mpg123_delete>;

// mpg123 works in feed mode: it never reads the source itself but answers MPG123_NEED_MORE,
// whereupon feed() passes it the next bytes and the read is tried again.
class TMp3Decoder : public TAudioStreamDecoder {
public:
  explicit TMp3Decoder(TPrefixedSource source) : fSource(std::move(source)) {}
  bool open()
  {
    int error = MPG123_OK;
    fHandle.reset(mpg123_new(nullptr, &error));
    if (!fHandle)
      return false;
    // Set before the feed is opened, so that the format reported below is already the forced float
    // one.
    mpg123_param(fHandle.get(), MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
    if (mpg123_open_feed(fHandle.get()) != MPG123_OK)
      return false;
    // The format is known once the first frame is read.
    for (;;) {
      size_t done = 0;
      // With no room for output the call only gets as far as finding the format, so the first
      // audio is left for decode().
      const int result = mpg123_read(fHandle.get(), nullptr, 0, &done);
      if (result == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(fHandle.get(), &rate, &channels, &encoding);
        fRate = int(rate);
        fChannels = channels;
        // decode() passes its float buffer as raw bytes, so any other encoding would be misread
        // and is refused.
        return fRate > 0 && fChannels > 0 && encoding == MPG123_ENC_FLOAT_32;
      }
      if (result != MPG123_NEED_MORE || !feed())
        return false;
    }
  }
  int sampleRate() const override { return fRate; }
  int channels() const override { return fChannels; }
  qsizetype decode(float* into, qsizetype maxFrames) override
  {
    for (;;) {
      size_t done = 0;
      const int result = mpg123_read(
          fHandle.get(), reinterpret_cast<unsigned char*>(into), size_t(maxFrames * fChannels) * sizeof(float), &done);
      // Samples are looked at before the result, since they can arrive together with
      // MPG123_NEED_MORE and would be lost if more were fed first. 9216 bytes of stereo are 2304
      // floats, or 1152 frames.
      if (done > 0)
        return qsizetype(done / sizeof(float)) / fChannels;
      if (result == MPG123_NEW_FORMAT)
        continue; // the format stays as it began: the float output is forced
      if (result != MPG123_NEED_MORE || !feed())
        return 0;
    }
  }

private:
  bool feed()
  {
    char bytes[kFeedBytes];
    const qsizetype got = fSource.read(bytes, sizeof bytes);
    // mpg123 copies what it is fed, so the local buffer may go. An ended source and a refused feed
    // both give false, and the callers stop.
    return got > 0
           && mpg123_feed(fHandle.get(), reinterpret_cast<const unsigned char*>(bytes), size_t(got)) == MPG123_OK;
  }

  TPrefixedSource fSource;
  TMpg123Handle fHandle;
  int fRate = 0;
  int fChannels = 0;
};

// ---- WAV

quint32 le32(const char* p)
{
  // Put together byte by byte, so the machine's byte order does not matter; the quint8 casts keep
  // a negative char from spreading its sign. The bytes 44 AC 00 00 give 44100.
  return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 | quint32(quint8(p[3])) << 24;
}
quint16 le16(const char* p)
{
  return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

class TWavDecoder : public TAudioStreamDecoder {
public:
  explicit TWavDecoder(TPrefixedSource source) : fSource(std::move(source)) {}
  // Reads the header chunks up to the data.
  bool open()
  {
    char header[12];
    // Only steps over these 12 bytes: openStreamDecoderFor has already checked "RIFF" and "WAVE".
    if (!fSource.readExactly(header, sizeof header))
      return false;
    for (;;) {
      char chunk[8];
      if (!fSource.readExactly(chunk, sizeof chunk))
        return false;
      const quint32 size = le32(chunk + 4);
      // Returns right behind the data chunk's header, so decode() starts at the first sample. If
      // no "fmt " chunk came before it, the fields are still 0 and the file is refused.
      if (std::memcmp(chunk, "data", 4) == 0)
        return fRate > 0 && fChannels > 0 && fBytesPerSample > 0;
      if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= kMaxWavFormatBytes) {
        char format[kMaxWavFormatBytes];
        if (!fSource.readExactly(format, size))
          return false;
        quint16 tag = le16(format);
        // The sub-format starts at byte 24, so the chunk needs at least 26 bytes; in a shorter one
        // the tag stays 0xFFFE and is refused below.
        if (tag == 0xFFFE && size >= 26)
          tag = le16(format + 24); // extensible: the sub-format's first two bytes
        fChannels = le16(format + 2);
        fRate = int(le32(format + 4));
        const int bits = le16(format + 14);
        fFloat = tag == 3;
        // Lets through just what sampleAt converts: integer samples (tag 1) of 1 to 4 bytes and
        // 32-bit floats (tag 3).
        if (!((tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (fFloat && bits == 32)))
          return false;
        fBytesPerSample = bits / 8;
        // Chunks are padded to an even length that their size does not count: one of 17 bytes
        // takes 18. Without this step the next chunk's name would be read one byte off.
        if (size % 2 && !fSource.skip(1))
          return false;
      } else if (!fSource.skip(qint64(size) + size % 2)) {
        return false;
      }
    }
  }
  int sampleRate() const override { return fRate; }
  int channels() const override { return fChannels; }
  qsizetype decode(float* into, qsizetype maxFrames) override
  {
    const qsizetype frameBytes = qsizetype(fBytesPerSample) * fChannels;
    std::vector<char> bytes(size_t(maxFrames * frameBytes));
    qsizetype have = 0;
    // Whole frames only: a read may end inside one.
    while (have < frameBytes) {
      const qsizetype got = fSource.read(bytes.data() + have, qsizetype(bytes.size()) - have);
      if (got <= 0)
        return 0;
      have += got;
    }
    // Completes a frame the read cut in two. With 16-bit stereo, 4 bytes a frame, 10 bytes leave a
    // rest of 2; 2 more make 12 bytes, 6 samples, 3 frames. They fit, as the buffer's size is a
    // multiple of the frame's.
    const qsizetype rest = have % frameBytes;
    if (rest && !fSource.readExactly(bytes.data() + have, frameBytes - rest))
      return 0;
    const qsizetype samples = (have + (rest ? frameBytes - rest : 0)) / fBytesPerSample;
    for (qsizetype i = 0; i < samples; ++i)
      into[i] = sampleAt(bytes.data() + i * fBytesPerSample);
    return samples / fChannels;
  }

private:
  float sampleAt(const char* p) const
  {
    switch (fBytesPerSample) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1.0 and 192 gives 0.5.
    case 1: return (float(quint8(p[0])) - 128.0f) / 128.0f;
    case 2: return float(qint16(le16(p))) / 32768.0f;
    case 3:
      // The three bytes go into the top of the word so that their sign bit becomes its own, and
      // the shift back down extends it: FF FF FF becomes FFFFFF00, then -1.
      return float(qint32(quint32(quint8(p[0])) << 8 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 24) >> 8)
             / 8388608.0f;
    default: {
      if (fFloat) {
        float value;
        // Going through le32 and memcpy keeps the float's bits whatever the byte order or the
        // alignment of p.
        const quint32 bits = le32(p);
        std::memcpy(&value, &bits, sizeof value);
        return value;
      }
      return float(double(qint32(le32(p))) / 2147483648.0);
    }
    }
  }

  TPrefixedSource fSource;
  int fRate = 0;
  int fChannels = 0;
  int fBytesPerSample = 0;
  bool fFloat = false;
};

// Gives nullptr when the decoder refuses the stream. The bytes it read by then are gone from the
// source, so no second decoder can be tried on it.
template <typename D> std::unique_ptr<TAudioStreamDecoder> opened(TPrefixedSource source)
{
  auto decoder = std::make_unique<D>(std::move(source));
  if (!decoder->open())
    return nullptr;
  return decoder;
}

// FF FB passes: FB & E0 is E0 and FB & 06 is 02. FF F1, which starts an AAC stream in ADTS, has 0
// in the layer bits and does not.
bool isMpegAudio(const QByteArray& head)
{
  if (head.startsWith("ID3"))
    return true;
  // An MPEG audio frame's sync word: eleven set bits, then a layer that is not "reserved".
  return head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0
         && (quint8(head[1]) & 0x06) != 0;
}

} // namespace

// Picks the decoder by the first bytes alone, then gives it those bytes again through
// TPrefixedSource, so that it sees the stream from its start.
std::unique_ptr<TAudioStreamDecoder> openStreamDecoderFor(TAudioByteSource& source)
{
  QByteArray head(kSignatureBytes, Qt::Uninitialized);
  qsizetype have = 0;
  // The source may give less than asked, so this repeats until the signature is whole or the
  // stream ends; a shorter stream is judged by what there is.
  while (have < kSignatureBytes) {
    const qsizetype got = source.read(head.data() + have, kSignatureBytes - have);
    if (got <= 0)
      break;
    have += got;
  }
  head.truncate(have);
  TPrefixedSource prefixed(source, head);
  // A page header of 27 bytes and one segment length put the first packet at 28. Opus shares the
  // OGG container, but vorbisfile does not decode it, so it is refused before a decoder is made.
  if (head.startsWith("OggS"))
    return head.mid(28, 8) == "OpusHead" ? nullptr : opened<TVorbisDecoder>(std::move(prefixed));
  if (head.startsWith("fLaC"))
    return opened<TFlacDecoder>(std::move(prefixed));
  if (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE")
    return opened<TWavDecoder>(std::move(prefixed));
  if (isMpegAudio(head))
    return opened<TMp3Decoder>(std::move(prefixed));
  return nullptr;
}
