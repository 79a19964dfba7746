// Out-of-line destructors: they anchor the vtables of the audio interfaces here.
#include "platform/AudioLibrary.h"

TAudioChannel::~TAudioChannel() = default;
TAudioByteSource::~TAudioByteSource() = default;
TAudioStreamDecoder::~TAudioStreamDecoder() = default;
TAudioCaptureSource::~TAudioCaptureSource() = default;
TAudioLibrary::~TAudioLibrary() = default;
