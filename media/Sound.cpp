// One playable sound and its script class: see Sound.h.
#include "media/Sound.h"

#include "appcore/CoreGlobals.h"
#include "core/ContainedPath.h"
#include "core/Dirs.h"
#include "core/FileRead.h"
#include "core/StrUtils.h"
#include "media/AudioManager.h"
#include "media/SoundLibrary.h"
#include "media/UrlStream.h"
#include "platform/AudioLibrary.h"
#include "platform/GuiPlatform.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Slides given no time run over the whole sound, ending this much before its end when it is
// longer than kSlideTailThresholdMs.
constexpr quint32 kSlideTailMs = 1000;
constexpr quint32 kSlideTailThresholdMs = 1500;

// NaN fails both comparisons and so counts as out of range, which makes the callers keep the
// stored volume.
bool inVolumeRange(double value)
{
  return value >= 0 && value <= 1;
}

// kUnsetPan fails this test, so the one check both refuses bad values and recognises an unset pan.
bool inPanRange(double value)
{
  return value >= -1 && value <= 1;
}

bool isStreamName(const QString& trimmed)
{
  return trimmed.startsWith(u"http://"_s) || trimmed.startsWith(u"https://"_s) || trimmed.startsWith(u"mms://"_s);
}

} // namespace

qint64 soundClockNow()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  return platform ? platform->mainLoop().now() : 0;
}

TSound::TSound() : fLastUsed(soundClockNow()) {}

TSound::TSound(TAudioManager* owner,
               const QString& sndDir,
               const QString& name,
               double freq,
               double volume,
               double pan,
               quint32 flags)
    : fName(name), fOwner(owner), fFlags(flags), fVolume(volume), fPan(pan), fFreq(freq), fVolumePrev(volume),
      fPanPrev(pan), fLastUsed(soundClockNow())
{
  if (!AudioStarted)
    return;
  // 1. A URL: a trailing "#flac" leaves the name (its position counted in the trimmed name,
  // from 1, against the stored name's length); the cache key keeps it. The decoder is chosen
  // by the data's signature, so the flag changes nothing else.
  const QString trimmed = trimText(name);
  if (isStreamName(trimmed)) {
    const qsizetype position = trimmed.indexOf(u"#flac"_s) + 1;
    if (position > 0 && position == fName.size() - 4)
      fName.remove(position - 1, 5);
    startStream();
    return;
  }
  // 2 to 4. A file of the store's folder or the sounds folder, else the embedded resource.
  loadFromFiles(sndDir);
}

// Runs to the end inside the constructor, so a file or resource sound is either loaded or given up
// when the constructor returns. The store's folder wins over the sounds folder when both hold the
// name.
void TSound::loadFromFiles(const QString& sndDir)
{
  QByteArray bytes;
  std::optional<QString> path = containedFile(sndDir, fName);
  if (!path)
    path = containedFile(Dirs.SND, fName);
  try {
    if (path) {
      // Once a path is found the resource is no longer considered: if this read fails, the outer
      // catch leaves bytes empty and the sound stays silent.
      bytes = readCappedFile(*path, kMaxSoundBytes);
    } else {
      const QString resName = pathToResName(fName);
      try {
        bytes = readCappedResource(QString::fromUtf16(kEmbeddedSoundsFolder) + resName, kMaxSoundBytes);
      } catch (const EFileReadError& e) {
        // Only a missing resource gets an error text. Other failures are thrown on to the outer
        // catch, which swallows them.
        if (e.failure() != TFileReadFailure::Missing)
          throw;
        fError = u"Resource %1 not found"_s.arg(resName);
        // Returning here keeps the message, since AttachChannel below would overwrite fError with
        // an empty string.
        return;
      }
    }
  } catch (const EFileReadError&) {
    // Unreadable or too large: no sample and no error, as for a file that is no sound.
  }
  TAudioLibrary* library = audioLibrary();
  QString reason; // libsndfile's, not shown: a file that is no sound stays silent without error
  // Empty data never reaches the decoder. A null channel is passed on as it is, and AttachChannel
  // then leaves the sound not loaded.
  std::unique_ptr<TAudioChannel> channel =
      library && !bytes.isEmpty() ? library->loadSample(bytes, (fFlags & LOOP_STEREO) != 0, reason) : nullptr;
  AttachChannel(std::move(channel), QString());
}

// Both members hold the same stream but are dropped at different times: AttachChannel resets
// fStreamThread to show that opening is over, while fStreamFeeder remains for the destructor. The
// callback uses a bare this, so it must not run after the sound is gone, nor before start returns,
// as the assignment would then set fStreamThread again.
void TSound::startStream()
{
  fStreamThread = fStreamFeeder =
      TUrlStream::start(fName, [this](std::shared_ptr<TAudioChannel> channel, const QString& error) {
        AttachChannel(std::move(channel), error);
      });
}

TSound::~TSound()
{
  if (fStreamFeeder)
    fStreamFeeder->terminate();
  // The channel is shared and may outlive this object through another holder, so it is paused here
  // and not merely released.
  if (fChannel)
    fChannel->pause();
}

void TSound::AttachChannel(std::shared_ptr<TAudioChannel> channel, const QString& error)
{
  // Comes before the null test, so isInit turns true after a failed opening as well; isLoad then
  // stays false and Error holds the reason.
  fStreamThread.reset();
  fError = error;
  fChannel = std::move(channel);
  if (!fChannel)
    return;
  if (fFreq > 0)
    fChannel->setFrequency(fFreq);
  SetVolume(fVolume);
  SetPan(fPan);
  fLoaded = true;
  // -1 and kUnsetPan are out of range on purpose here: Play then keeps the volume and pan stored
  // by the call that was waiting. Frequency 0 leaves the channel at the one set above.
  if (fAutoPlay)
    Play(true, -1, kUnsetPan, 0);
}

// Volumes multiply: a master of 0.5 and an own volume of 0.4 give 0.2. Without a store the own
// volume counts alone.
double TSound::effectiveVolume() const
{
  const double master = fOwner ? fOwner->GetVolume() : 1.0;
  return std::clamp(master * fVolume, 0.0, 1.0);
}

// Pans add, unlike volumes: a master of 0.5 and an own pan of 0.75 make 1.25, which is clamped to
// 1. An unset own pan gives the master's.
double TSound::effectivePan() const
{
  const double master = fOwner ? fOwner->GetPan() : 0.0;
  return std::clamp(inPanRange(fPan) ? master + fPan : master, -1.0, 1.0);
}

void TSound::applyVolume()
{
  const double value = effectiveVolume();
  if (!AudioStarted || !fChannel || value == fVolumePrev)
    return;
  fVolumePrev = value;
  fChannel->set(TAudioAttribute::Gain, value); // ends a running slide
}

void TSound::applyPan()
{
  const double value = effectivePan();
  if (!AudioStarted || !fChannel || value == fPanPrev)
    return;
  fPanPrev = value;
  fChannel->set(TAudioAttribute::Pan, value);
}

void TSound::SetVolume(double value)
{
  if (inVolumeRange(value))
    fVolume = value;
  // Runs for a refused value too, because the effective volume also depends on the store's master,
  // which may have changed in the meantime.
  applyVolume();
}

void TSound::SetPan(double value)
{
  // A value out of range makes the own pan unset, whereas SetVolume ignores such a value and Play
  // keeps the stored pan.
  fPan = inPanRange(value) ? value : kUnsetPan;
  applyPan();
}

// Volume and pan are stored before the channel is looked at, so a call made while a stream is
// opening still leaves them for later. The sound itself is returned on every path, so calls can be
// chained.
TSound* TSound::Play(bool offset, double volume, double pan, double freq)
{
  if (inVolumeRange(volume))
    fVolume = volume;
  if (inPanRange(pan))
    fPan = pan;
  if (!fChannel) {
    fAutoPlay = !fLoaded;
    return this;
  }
  // A disabled store keeps the new volume and pan but starts nothing, and the idle clock is not
  // renewed either.
  if (!fOwner || !fOwner->Enabled())
    return this;
  fLastUsed = soundClockNow();
  applyVolume();
  applyPan();
  if (freq != fFreq) {
    fFreq = freq;
    if (freq > 0)
      fChannel->setFrequency(freq);
  }
  fChannel->play(offset);
  return this;
}

void TSound::Stop()
{
  Pause();
}

void TSound::Pause()
{
  // Must come before the channel test: a sound still opening has no channel yet, and without this
  // it would start playing on arrival although it was stopped.
  fAutoPlay = false;
  if (!fChannel)
    return;
  fLastUsed = soundClockNow();
  fChannel->pause();
}

// A length of 5000 gives 4000, 1501 gives 501, and 1500 is not over the threshold and stays 1500.
// Without a channel GetLength is 0, and so is the result.
quint32 TSound::slideTime(quint32 time) const
{
  if (time != 0)
    return time;
  const quint32 length = GetLength();
  return length > kSlideTailThresholdMs ? length - kSlideTailMs : length;
}

// The target is stored as the own volume at once, so GetVolume reports it while the slide is still
// running.
TSound* TSound::SlideVolume(double value, quint32 time)
{
  if (inVolumeRange(value))
    fVolume = value;
  const double effective = effectiveVolume();
  if (!AudioStarted || !fChannel || effective == fVolumePrev)
    return this;
  // Records where the slide will end, not where it stands, so repeating the call with the same
  // target does not start it again.
  fVolumePrev = effective;
  fChannel->slide(TAudioAttribute::Gain, effective, slideTime(time));
  return this;
}

TSound* TSound::SlidePan(double value, quint32 time)
{
  fPan = inPanRange(value) ? value : kUnsetPan;
  const double effective = effectivePan();
  if (!AudioStarted || !fChannel || effective == fPanPrev)
    return this;
  fPanPrev = effective;
  fChannel->slide(TAudioAttribute::Pan, effective, slideTime(time));
  return this;
}

bool TSound::isPlay() const
{
  // Only Stopped counts as not playing; any other channel state answers true.
  return AudioStarted && fChannel && fChannel->state() != TAudioChannelState::Stopped;
}

void TSound::Update()
{
  fLastUsed = soundClockNow();
}

QString TSound::Tags() const
{
  return fChannel ? fChannel->tags() : QString();
}

quint32 TSound::GetLength() const
{
  return AudioStarted && fChannel ? quint32(fChannel->lengthMs()) : 0;
}

quint32 TSound::GetPosition() const
{
  return AudioStarted && fChannel ? quint32(fChannel->positionMs()) : 0;
}

void TSound::SetPosition(quint32 ms)
{
  if (AudioStarted && fChannel)
    fChannel->setPositionMs(ms);
}

// ---- script class

namespace {

// The arguments of play, in order from the left, with the defaults of those not given.
constexpr int kPlayArgs = 4;

// The six names the class answers by name; every other name goes to the registered members.
bool soundHandler(TMemberCall& call)
{
  auto* sound = dynamic_cast<TSound*>(call.Instance);
  // Property writes are left to the registered members, such as Volume and Position.
  if (!sound || call.IsSetter)
    return false;
  const QString name = call.Name.toLower();
  if (name == u"isinit" || name == u"isload" || name == u"isplay") {
    call.Result = TVariant(name == u"isinit" ? sound->isInit() : name == u"isload" ? sound->isLoad() : sound->isPlay());
    return true;
  }
  if (name == u"play") {
    // Arguments left out get the defaults below: with two given, n is 2, pan becomes kUnsetPan and
    // frequency 0. The volume and pan defaults are out of range, so Play keeps the stored values.
    const qint32 n = std::min(call.Args.Count(), kPlayArgs);
    const TScriptArgs args = call.Last(n);
    sound->Play(n > 0 ? args.Boolean(0) : true,
                n > 1 ? varToDouble(args.Value(1)) : -1,
                n > 2 ? varToDouble(args.Value(2)) : kUnsetPan,
                n > 3 ? varToDouble(args.Value(3)) : 0);
    call.Result = VarFromObject(sound);
    return true;
  }
  if (name == u"slidevolume" || name == u"slidepan") {
    const qint32 n = std::min(call.Args.Count(), 2);
    if (n == 0) {
      // A slide without a target does nothing and answers an empty variant; returning true still
      // marks the call as handled.
      call.Result = TVariant();
      return true;
    }
    const TScriptArgs args = call.Last(n);
    const double value = varToDouble(args.Value(0));
    // Read as 64 bits first, so that times above the signed 32-bit limit still fit the unsigned
    // one.
    const quint32 time = n > 1 ? quint32(varToInt64(args.Value(1))) : 0;
    call.Result =
        VarFromObject(name == u"slidevolume" ? sound->SlideVolume(value, time) : sound->SlidePan(value, time));
    return true;
  }
  return false;
}

TVariant lengthGet(TObject* self)
{
  return TVariant(static_cast<TSound*>(self)->GetLength());
}
TVariant positionGet(TObject* self)
{
  return TVariant(static_cast<TSound*>(self)->GetPosition());
}
void positionSet(TObject* self, const TVariant& value)
{
  static_cast<TSound*>(self)->SetPosition(quint32(varToInt64(value)));
}

// Scripts free only the sounds they made themselves; a store frees its own.
bool mayFreeSound(const TObject* object)
{
  return static_cast<const TSound*>(object)->Owner() == nullptr;
}

} // namespace

// Play, the two slides and the three state queries are not listed, because soundHandler answers
// them by name. Length is given no setter.
const TClassInfo& TSound::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TSound>(u"TSound"_s, u"sound_manager"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Method<&TSound::Stop>(u"Stop()"_s)
                                     .Method<&TSound::Pause>(u"Pause()"_s)
                                     .Method<&TSound::Tags>(u"Tags(): string"_s)
                                     .Method<&TSound::Error>(u"Error(): string"_s)
                                     .Method<&TSound::Update>(u"Update()"_s)
                                     .Property(u"Length"_s, u"Cardinal"_s, &lengthGet, nullptr)
                                     .Property(u"Position"_s, u"Cardinal"_s, &positionGet, &positionSet)
                                     .Property<&TSound::GetVolume, &TSound::SetVolume>(u"Volume"_s, u"Double"_s)
                                     .Property<&TSound::GetPan, &TSound::SetPan>(u"Pan"_s, u"Double"_s)
                                     .Handler(&soundHandler)
                                     .MayFree(&mayFreeSound)
                                     .Build());
  return filed.Info;
}
