// The functions of the stream decoders' libraries (libvorbisfile, libFLAC, libmpg123), defined
// here to forward to each library opened on first use: a start that plays no stream never loads
// them nor the libraries they need (libvorbis, libogg).
//
// Each function finds its counterpart once (any thread). When a library cannot be opened, the
// log says why once and its decoder does not open (no handle, or the failure code the library
// defines), so the stream is refused as one no decoder reads.
#include "core/LazyLibrary.h"

#include <FLAC/stream_decoder.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

namespace {

// The names the system's libraries are opened by: the interface versions the build compiled
// against.
constexpr char kVorbisFile[] = "libvorbisfile.so.3";
constexpr char kFlac[] = "libFLAC.so.12";
constexpr char kMpg123[] = "libmpg123.so.0";

} // namespace

// ---- OGG Vorbis

int ov_open_callbacks(
    void* source, OggVorbis_File* file, const char* initial, long initialBytes, ov_callbacks callbacks)
{
  static const auto function = lazyFunction<kVorbisFile>(&ov_open_callbacks, "ov_open_callbacks");
  return function ? function(source, file, initial, initialBytes, callbacks) : OV_EFAULT;
}

int ov_clear(OggVorbis_File* file)
{
  static const auto function = lazyFunction<kVorbisFile>(&ov_clear, "ov_clear");
  return function ? function(file) : 0;
}

vorbis_info* ov_info(OggVorbis_File* file, int link)
{
  static const auto function = lazyFunction<kVorbisFile>(&ov_info, "ov_info");
  return function ? function(file, link) : nullptr;
}

long ov_read_float(OggVorbis_File* file, float*** pcm, int samples, int* section)
{
  static const auto function = lazyFunction<kVorbisFile>(&ov_read_float, "ov_read_float");
  return function ? function(file, pcm, samples, section) : OV_EFAULT;
}

// ---- FLAC

FLAC__StreamDecoder* FLAC__stream_decoder_new(void)
{
  static const auto function = lazyFunction<kFlac>(&FLAC__stream_decoder_new, "FLAC__stream_decoder_new");
  return function ? function() : nullptr;
}

void FLAC__stream_decoder_delete(FLAC__StreamDecoder* decoder)
{
  static const auto function = lazyFunction<kFlac>(&FLAC__stream_decoder_delete, "FLAC__stream_decoder_delete");
  if (function)
    function(decoder);
}

FLAC__StreamDecoderInitStatus FLAC__stream_decoder_init_stream(FLAC__StreamDecoder* decoder,
                                                               FLAC__StreamDecoderReadCallback read,
                                                               FLAC__StreamDecoderSeekCallback seek,
                                                               FLAC__StreamDecoderTellCallback tell,
                                                               FLAC__StreamDecoderLengthCallback length,
                                                               FLAC__StreamDecoderEofCallback eof,
                                                               FLAC__StreamDecoderWriteCallback write,
                                                               FLAC__StreamDecoderMetadataCallback metadata,
                                                               FLAC__StreamDecoderErrorCallback error,
                                                               void* client)
{
  static const auto function =
      lazyFunction<kFlac>(&FLAC__stream_decoder_init_stream, "FLAC__stream_decoder_init_stream");
  return function ? function(decoder, read, seek, tell, length, eof, write, metadata, error, client)
                  : FLAC__STREAM_DECODER_INIT_STATUS_ERROR_OPENING_FILE;
}

FLAC__bool FLAC__stream_decoder_process_until_end_of_metadata(FLAC__StreamDecoder* decoder)
{
  static const auto function = lazyFunction<kFlac>(&FLAC__stream_decoder_process_until_end_of_metadata,
                                                   "FLAC__stream_decoder_process_until_end_of_metadata");
  return function ? function(decoder) : false;
}

FLAC__bool FLAC__stream_decoder_process_single(FLAC__StreamDecoder* decoder)
{
  static const auto function =
      lazyFunction<kFlac>(&FLAC__stream_decoder_process_single, "FLAC__stream_decoder_process_single");
  return function ? function(decoder) : false;
}

FLAC__StreamDecoderState FLAC__stream_decoder_get_state(const FLAC__StreamDecoder* decoder)
{
  static const auto function = lazyFunction<kFlac>(&FLAC__stream_decoder_get_state, "FLAC__stream_decoder_get_state");
  return function ? function(decoder) : FLAC__STREAM_DECODER_UNINITIALIZED;
}

FLAC__bool FLAC__stream_decoder_finish(FLAC__StreamDecoder* decoder)
{
  static const auto function = lazyFunction<kFlac>(&FLAC__stream_decoder_finish, "FLAC__stream_decoder_finish");
  return function ? function(decoder) : false;
}

// ---- MP3

mpg123_handle* mpg123_new(const char* decoder, int* error)
{
  static const auto function = lazyFunction<kMpg123>(&mpg123_new, "mpg123_new");
  if (function)
    return function(decoder, error);
  if (error)
    *error = MPG123_ERR;
  return nullptr;
}

void mpg123_delete(mpg123_handle* handle)
{
  static const auto function = lazyFunction<kMpg123>(&mpg123_delete, "mpg123_delete");
  if (function)
    function(handle);
}

// mpg123.h names this mpg123_param2 (its variant that takes the parameter as an int), and so
// is it found.
int mpg123_param(mpg123_handle* handle, int type, long value, double fvalue)
{
  static const auto function = lazyFunction<kMpg123>(&mpg123_param, "mpg123_param2");
  return function ? function(handle, type, value, fvalue) : MPG123_ERR;
}

int mpg123_open_feed(mpg123_handle* handle)
{
  static const auto function = lazyFunction<kMpg123>(&mpg123_open_feed, "mpg123_open_feed");
  return function ? function(handle) : MPG123_ERR;
}

int mpg123_feed(mpg123_handle* handle, const unsigned char* in, size_t size)
{
  static const auto function = lazyFunction<kMpg123>(&mpg123_feed, "mpg123_feed");
  return function ? function(handle, in, size) : MPG123_ERR;
}

int mpg123_read(mpg123_handle* handle, void* out, size_t size, size_t* done)
{
  static const auto function = lazyFunction<kMpg123>(&mpg123_read, "mpg123_read");
  if (function)
    return function(handle, out, size, done);
  if (done)
    *done = 0;
  return MPG123_ERR;
}

int mpg123_getformat(mpg123_handle* handle, long* rate, int* channels, int* encoding)
{
  static const auto function = lazyFunction<kMpg123>(&mpg123_getformat, "mpg123_getformat");
  return function ? function(handle, rate, channels, encoding) : MPG123_ERR;
}
