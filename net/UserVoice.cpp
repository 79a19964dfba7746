// TUser's voice channel: a push stream from the recorder that plays the user's voice
// messages at the user's volume and pan over the recorder's and the global sound store's.
#include "net/User.h"

#include "appcore/CoreGlobals.h"
#include "platform/AudioLibrary.h"

#include <algorithm>

namespace {

// "Not set" values of the user's volume and pan.
constexpr double kVolumeNotSet = -1;
constexpr double kPanNotSet = -2;
// The quietest a voice gets while both the user and the program are audible: a negative
// sum must not silence a voice the user did not silence.
constexpr double kAudibleFloor = 0.001;

} // namespace

void TUser::SetVolume(double aValue)
{
  fVolume = aValue >= 0 && aValue <= 1 ? aValue : kVolumeNotSet;
  applyVoiceAttributes();
}

void TUser::SetPan(double aValue)
{
  fPan = aValue >= -1 && aValue <= 1 ? aValue : kPanNotSet;
  applyVoiceAttributes();
}

double TUser::EffectiveVolume() const
{
  const double recorder = GlobalRecorder ? GlobalRecorder->Volume() : 1.0;
  const double v = fVolume == kVolumeNotSet ? recorder : recorder + fVolume - 1;
  if (v > 1)
    return 1;
  if (v < 0) {
    const bool audible = GlobalAudio && GlobalAudio->GetVolume() > 0 && fVolume > 0;
    return audible ? kAudibleFloor : 0;
  }
  return v;
}

double TUser::EffectivePan() const
{
  double p = GlobalAudio ? GlobalAudio->GetPan() : 0.0;
  if (fPan != kPanNotSet)
    p += fPan;
  return std::clamp(p, -1.0, 1.0);
}

void TUser::applyVoiceAttributes()
{
  if (!fVoice)
    return;
  fVoice->set(TAudioAttribute::Gain, EffectiveVolume());
  fVoice->set(TAudioAttribute::Pan, EffectivePan());
}

bool TUser::createVoiceChannel()
{
  if (!GlobalRecorder)
    return false;
  fVoice = GlobalRecorder->createUserChannel();
  fVoiceStarted = false;
  applyVoiceAttributes();
  return fVoice != nullptr;
}

void TUser::destroyVoiceChannel()
{
  if (!fVoice)
    return;
  std::shared_ptr<TAudioPushStream> voice = std::move(fVoice);
  voice->pause();
  if (GlobalRecorder)
    GlobalRecorder->destroyUserChannel(voice);
}

bool TUser::pushVoiceData(const QByteArray& aData, bool aLast)
{
  if (!fVoice && !createVoiceChannel())
    return false;
  // A channel that played to its end (or was stopped) takes no more data: a new one does.
  const bool alive = !fVoiceStarted || fVoice->state() != TAudioChannelState::Stopped;
  if (!alive) {
    destroyVoiceChannel();
    if (!createVoiceChannel())
      return false;
    fPushedBytes = 0;
  }
  fVoice->append(reinterpret_cast<const float*>(aData.constData()), aData.size() / qsizetype(sizeof(float)));
  if (aLast)
    fVoice->markEnd();
  fPushedBytes += quint32(aData.size());
  return true;
}

bool TUser::isVoicePlaying() const
{
  // A channel stopVoice paused plays no more: the next replay makes a new one.
  if (!fVoice)
    return false;
  const TAudioChannelState state = fVoice->state();
  return state == TAudioChannelState::Playing || state == TAudioChannelState::Stalled;
}

void TUser::playVoice(bool aRestart)
{
  if (!fVoice)
    return;
  fVoice->play(aRestart);
  fVoiceStarted = true;
}

void TUser::stopVoice()
{
  if (isVoicePlaying())
    fVoice->pause();
}
