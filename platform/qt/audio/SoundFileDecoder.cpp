// Sound files through libsndfile's virtual I/O over a byte array: see SoundFileDecoder.h.
#include "platform/qt/audio/SoundFileDecoder.h"

#include "core/CHandle.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

using TSndFile = TCHandle<SNDFILE, sf_close>;

// The user pointer of the callbacks below. The bytes are borrowed, not copied, and Offset stays
// between 0 and their size: seek clamps it, and read moves it by no more than what is left.
struct TMemoryFile {
  const QByteArray& Bytes;
  sf_count_t Offset = 0;
};

sf_count_t memoryLength(void* user)
{
  return static_cast<TMemoryFile*>(user)->Bytes.size();
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user)
{
  auto* file = static_cast<TMemoryFile*>(user);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->Offset : file->Bytes.size();
  // A seek outside the bytes lands on the nearest end: with 100 bytes, SEEK_END with -120 gives 0
  // and SEEK_SET with 150 gives 100.
  file->Offset = std::clamp<sf_count_t>(base + offset, 0, file->Bytes.size());
  return file->Offset;
}

sf_count_t memoryRead(void* into, sf_count_t count, void* user)
{
  auto* file = static_cast<TMemoryFile*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(file->Bytes.size() - file->Offset, 0, count);
  std::memcpy(into, file->Bytes.constData() + file->Offset, size_t(n));
  file->Offset += n;
  return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*)
{
  return 0;
}

sf_count_t memoryTell(void* user)
{
  return static_cast<TMemoryFile*>(user)->Offset;
}

} // namespace

std::optional<TDecodedSound> decodeSoundFile(const QByteArray& bytes, QString& error)
{
  SF_VIRTUAL_IO io{&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
  TMemoryFile file{bytes};
  SF_INFO info{};
  // libsndfile calls back with &file for as long as the handle is open, so file is declared before
  // sound and destroyed after it.
  TSndFile sound(sf_open_virtual(&io, SFM_READ, &info, &file));
  if (!sound) {
    // There is no handle to ask after a failed open; a null one gives the reason of that open.
    error = QString::fromUtf8(sf_strerror(nullptr));
    return std::nullopt;
  }
  if (info.channels < 1 || info.samplerate < 1) {
    error = u"no audio"_s;
    return std::nullopt;
  }
  // What the file says it holds is read at once; some formats (MP3) do not know their length
  // before the end, so blocks follow until the end.
  constexpr sf_count_t kBlockFrames = 16384;
  TDecodedSound decoded{info.samplerate, info.channels, {}};
  // The declared length is only a hint: when it is zero or over the limit nothing is allocated
  // here, and the block loop reads and counts the frames itself.
  if (info.frames > 0 && info.frames * info.channels <= kMaxDecodedSamples) {
    decoded.Frames.resize(size_t(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(sound.get(), decoded.Frames.data(), info.frames);
    decoded.Frames.resize(size_t(std::max<sf_count_t>(got, 0) * info.channels));
  }
  std::vector<float> block(size_t(kBlockFrames * info.channels));
  for (;;) {
    const sf_count_t got = sf_readf_float(sound.get(), block.data(), kBlockFrames);
    if (got <= 0)
      break;
    // Checked before the block is added, so the limit holds whatever length the file declared:
    // from empty, 4096 full stereo blocks of 32768 samples fit exactly, and anything after them is
    // refused.
    if (qint64(decoded.Frames.size()) + got * info.channels > kMaxDecodedSamples) {
      error = u"the sound is too long"_s;
      return std::nullopt;
    }
    decoded.Frames.insert(decoded.Frames.end(), block.begin(), block.begin() + got * info.channels);
    if (got < kBlockFrames)
      break;
  }
  if (decoded.Frames.empty()) {
    error = u"no audio"_s;
    return std::nullopt;
  }
  return decoded;
}
