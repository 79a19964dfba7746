// The libsndfile functions the audio library calls, defined here to forward to libsndfile opened
// on first use: a start that decodes no sound never loads libsndfile nor the codec libraries it
// needs (Vorbis, Opus, FLAC, mpg123, LAME, Ogg).
//
// Each function finds its libsndfile counterpart once (any thread). When the library cannot be
// opened, the log says why once, no file opens, and the error text names the missing library.
#include "core/LazyLibrary.h"

#include <sndfile.h>

namespace {

// The name the system's libsndfile is opened by: the interface version the build compiled
// against.
constexpr char kLibraryName[] = "libsndfile.so.1";
// The error text when the library is missing.
constexpr char kMissing[] = "the sound file library (libsndfile.so.1) could not be opened";

// libsndfile's own function of the given name, of the type of ours.
template <typename F> F real(F ours, const char* name)
{
  return lazyFunction<kLibraryName>(ours, name);
}

} // namespace

SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user)
{
  static const auto function = real(&sf_open_virtual, "sf_open_virtual");
  return function ? function(io, mode, info, user) : nullptr;
}

sf_count_t sf_readf_float(SNDFILE* file, float* into, sf_count_t frames)
{
  static const auto function = real(&sf_readf_float, "sf_readf_float");
  return function ? function(file, into, frames) : 0;
}

const char* sf_strerror(SNDFILE* file)
{
  static const auto function = real(&sf_strerror, "sf_strerror");
  return function ? function(file) : kMissing;
}

int sf_close(SNDFILE* file)
{
  static const auto function = real(&sf_close, "sf_close");
  return function ? function(file) : SF_ERR_UNRECOGNISED_FORMAT;
}
