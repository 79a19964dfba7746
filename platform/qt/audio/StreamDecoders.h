// Decoders that read a stream of bytes as it arrives, never seeking, so that an endless stream
// plays: OGG Vorbis (libvorbisfile callbacks), FLAC (libFLAC's stream decoder), MP3 (libmpg123's
// feed interface) and WAV (PCM read as it comes). Any thread, one thread per decoder.
#pragma once

#include "platform/AudioLibrary.h"

#include <memory>

// The decoder for the first bytes of source; nullptr when none reads them (Opus in OGG among
// them: libsndfile decodes it from files, but no stream decoder of ours does).
std::unique_ptr<TAudioStreamDecoder> openStreamDecoderFor(TAudioByteSource& source);
