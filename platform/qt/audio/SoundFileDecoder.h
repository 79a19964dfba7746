// Sound files decoded whole with libsndfile (WAV, OGG Vorbis and Opus, FLAC, MP3), from the
// bytes in memory. Any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct TDecodedSound {
  int Rate = 0;
  int Channels = 0;
  std::vector<float> Frames; // interleaved
};

// A decoded sound holds at most this many samples (512 MiB of floats, about 25 minutes of
// stereo at 48 kHz): a small compressed file can stand for far more audio than memory holds.
inline constexpr qint64 kMaxDecodedSamples = qint64(128) * 1024 * 1024;

// The sound in bytes; std::nullopt with libsndfile's reason in error when it is none.
std::optional<TDecodedSound> decodeSoundFile(const QByteArray& bytes, QString& error);
