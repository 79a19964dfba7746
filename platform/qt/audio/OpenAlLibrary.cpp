// The OpenAL Soft functions the audio library calls, defined here to forward to libopenal opened
// on first use: a start that plays no sound never loads OpenAL Soft nor the libraries it needs
// (sndio and ALSA's among them), and the dynamic linker neither relocates them nor looks their
// symbols up.
//
// Each function finds its OpenAL counterpart once (any thread). When the library cannot be
// opened, the log says why once and every function gives what OpenAL gives where no device
// opens: no device, context or capture, ALC_INVALID_DEVICE as the error, whose text names the
// missing library, no extension, and calls on sources and buffers that do nothing. The sound
// layer then reports the device it could not open and stays silent.
#include "core/LazyLibrary.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace {

// The name the system's OpenAL is opened by: the interface version the build compiled against.
constexpr char kLibraryName[] = "libopenal.so.1";
// The text of the error the device functions report when the library is missing.
constexpr char kMissing[] = "the OpenAL library (libopenal.so.1) could not be opened";

// OpenAL's own function of the given name, of the type of ours.
template <typename F> F real(F ours, const char* name)
{
  return lazyFunction<kLibraryName>(ours, name);
}

} // namespace

// ---- Devices, contexts and capture

ALCdevice* alcOpenDevice(const ALCchar* name)
{
  static const auto function = real(&alcOpenDevice, "alcOpenDevice");
  return function ? function(name) : nullptr;
}

ALCboolean alcCloseDevice(ALCdevice* device)
{
  static const auto function = real(&alcCloseDevice, "alcCloseDevice");
  return function ? function(device) : ALC_FALSE;
}

ALCdevice* alcLoopbackOpenDeviceSOFT(const ALCchar* name)
{
  static const auto function = real(&alcLoopbackOpenDeviceSOFT, "alcLoopbackOpenDeviceSOFT");
  return function ? function(name) : nullptr;
}

void alcRenderSamplesSOFT(ALCdevice* device, ALCvoid* buffer, ALCsizei samples)
{
  static const auto function = real(&alcRenderSamplesSOFT, "alcRenderSamplesSOFT");
  if (function)
    function(device, buffer, samples);
}

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attributes)
{
  static const auto function = real(&alcCreateContext, "alcCreateContext");
  return function ? function(device, attributes) : nullptr;
}

void alcDestroyContext(ALCcontext* context)
{
  static const auto function = real(&alcDestroyContext, "alcDestroyContext");
  if (function)
    function(context);
}

ALCboolean alcMakeContextCurrent(ALCcontext* context)
{
  static const auto function = real(&alcMakeContextCurrent, "alcMakeContextCurrent");
  return function ? function(context) : ALC_FALSE;
}

ALCcontext* alcGetCurrentContext(void)
{
  static const auto function = real(&alcGetCurrentContext, "alcGetCurrentContext");
  return function ? function() : nullptr;
}

ALCenum alcGetError(ALCdevice* device)
{
  static const auto function = real(&alcGetError, "alcGetError");
  return function ? function(device) : ALC_INVALID_DEVICE;
}

const ALCchar* alcGetString(ALCdevice* device, ALCenum param)
{
  static const auto function = real(&alcGetString, "alcGetString");
  if (function)
    return function(device, param);
  // The text of an error names the missing library; device lists are empty.
  return param >= ALC_INVALID_DEVICE && param <= ALC_OUT_OF_MEMORY ? kMissing : nullptr;
}

ALCboolean alcIsExtensionPresent(ALCdevice* device, const ALCchar* name)
{
  static const auto function = real(&alcIsExtensionPresent, "alcIsExtensionPresent");
  return function ? function(device, name) : ALC_FALSE;
}

void alcGetIntegerv(ALCdevice* device, ALCenum param, ALCsizei size, ALCint* values)
{
  static const auto function = real(&alcGetIntegerv, "alcGetIntegerv");
  if (function)
    function(device, param, size, values);
}

ALCdevice* alcCaptureOpenDevice(const ALCchar* name, ALCuint frequency, ALCenum format, ALCsizei bufferSize)
{
  static const auto function = real(&alcCaptureOpenDevice, "alcCaptureOpenDevice");
  return function ? function(name, frequency, format, bufferSize) : nullptr;
}

ALCboolean alcCaptureCloseDevice(ALCdevice* device)
{
  static const auto function = real(&alcCaptureCloseDevice, "alcCaptureCloseDevice");
  return function ? function(device) : ALC_FALSE;
}

void alcCaptureStart(ALCdevice* device)
{
  static const auto function = real(&alcCaptureStart, "alcCaptureStart");
  if (function)
    function(device);
}

void alcCaptureStop(ALCdevice* device)
{
  static const auto function = real(&alcCaptureStop, "alcCaptureStop");
  if (function)
    function(device);
}

void alcCaptureSamples(ALCdevice* device, ALCvoid* buffer, ALCsizei samples)
{
  static const auto function = real(&alcCaptureSamples, "alcCaptureSamples");
  if (function)
    function(device, buffer, samples);
}

// ---- Sources, buffers and the listener's world

void alDistanceModel(ALenum model)
{
  static const auto function = real(&alDistanceModel, "alDistanceModel");
  if (function)
    function(model);
}

void alDeferUpdatesSOFT(void)
{
  static const auto function = real(&alDeferUpdatesSOFT, "alDeferUpdatesSOFT");
  if (function)
    function();
}

void alProcessUpdatesSOFT(void)
{
  static const auto function = real(&alProcessUpdatesSOFT, "alProcessUpdatesSOFT");
  if (function)
    function();
}

void alGenBuffers(ALsizei n, ALuint* buffers)
{
  static const auto function = real(&alGenBuffers, "alGenBuffers");
  if (function)
    function(n, buffers);
}

void alDeleteBuffers(ALsizei n, const ALuint* buffers)
{
  static const auto function = real(&alDeleteBuffers, "alDeleteBuffers");
  if (function)
    function(n, buffers);
}

void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency)
{
  static const auto function = real(&alBufferData, "alBufferData");
  if (function)
    function(buffer, format, data, size, frequency);
}

void alGenSources(ALsizei n, ALuint* sources)
{
  static const auto function = real(&alGenSources, "alGenSources");
  if (function)
    function(n, sources);
}

void alDeleteSources(ALsizei n, const ALuint* sources)
{
  static const auto function = real(&alDeleteSources, "alDeleteSources");
  if (function)
    function(n, sources);
}

void alSourcef(ALuint source, ALenum param, ALfloat value)
{
  static const auto function = real(&alSourcef, "alSourcef");
  if (function)
    function(source, param, value);
}

void alSource3f(ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3)
{
  static const auto function = real(&alSource3f, "alSource3f");
  if (function)
    function(source, param, value1, value2, value3);
}

void alSourcei(ALuint source, ALenum param, ALint value)
{
  static const auto function = real(&alSourcei, "alSourcei");
  if (function)
    function(source, param, value);
}

void alGetSourcei(ALuint source, ALenum param, ALint* value)
{
  static const auto function = real(&alGetSourcei, "alGetSourcei");
  if (function)
    function(source, param, value);
}

void alSourcePlayv(ALsizei n, const ALuint* sources)
{
  static const auto function = real(&alSourcePlayv, "alSourcePlayv");
  if (function)
    function(n, sources);
}

void alSourcePausev(ALsizei n, const ALuint* sources)
{
  static const auto function = real(&alSourcePausev, "alSourcePausev");
  if (function)
    function(n, sources);
}

void alSourceStopv(ALsizei n, const ALuint* sources)
{
  static const auto function = real(&alSourceStopv, "alSourceStopv");
  if (function)
    function(n, sources);
}

void alSourceRewindv(ALsizei n, const ALuint* sources)
{
  static const auto function = real(&alSourceRewindv, "alSourceRewindv");
  if (function)
    function(n, sources);
}

void alSourceQueueBuffers(ALuint source, ALsizei n, const ALuint* buffers)
{
  static const auto function = real(&alSourceQueueBuffers, "alSourceQueueBuffers");
  if (function)
    function(source, n, buffers);
}

void alSourceUnqueueBuffers(ALuint source, ALsizei n, ALuint* buffers)
{
  static const auto function = real(&alSourceUnqueueBuffers, "alSourceUnqueueBuffers");
  if (function)
    function(source, n, buffers);
}
