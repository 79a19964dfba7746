// TSound, one playable sound of a sound store: made from a file of the store's folder or the
// sounds folder, an embedded resource, or an internet stream; one channel that never overlaps
// itself, played at its own volume and pan scaled by its store's master volume and pan.
//
// Deviations kept on purpose:
// - Play with an unset own pan (-2) plays at the store's master pan, as the Volume, Pan and
//   slide writers do, not at master pan - 2.
// - A name is searched in the store's folder and the sounds folder only as a relative path
//   whose segments are none of "", "." and "..", resolving inside that folder; other names go
//   straight to the embedded resources. Files and resources above kMaxSoundBytes are refused
//   like unreadable ones.
// - A script's TSound.Create() gives a sound with no store and no name: never loaded, every
//   operation without effect, owned by the script.
//
// Behaviour that looks wrong but stays, since scripts may rely on it, is named in TSoundQuirk
// and tested by that name.
//
// Main thread only.
#pragma once

#include "core/Object.h"

#include <QString>

#include <memory>

class TAudioChannel;
class TAudioManager;
class TUrlStream;
struct TClassInfo;

// The sample flags of a store: play once, or loop.
inline constexpr quint32 PLAY_STEREO = 0;
inline constexpr quint32 LOOP_STEREO = 4;
// A sound file or embedded sound larger than this is refused (outside data).
inline constexpr qint64 kMaxSoundBytes = qint64(64) * 1024 * 1024;
// A pan outside -1..1 marks the own pan unset; -2 is the value callers pass and store.
inline constexpr double kUnsetPan = -2;

enum class TSoundQuirk {
  // Play with frequency 0 after one above 0 stores 0 and leaves the channel at the frequency
  // it had: only a frequency above 0 is given to the channel.
  PlayWithoutFrequencyKeepsTheLastOne,
  // A volume or pan write whose effective value equals the target of a running slide gives
  // nothing to the channel (the target counts as the last value given), so the slide runs on.
  WriteOfTheSlideTargetLetsTheSlideRun,
  // A URL's "#flac" leaves the name only when its position in the trimmed name equals the
  // stored name's length less 4: with blanks around the name it stays.
  FlacSuffixPositionCountsInTheTrimmedName,
};

class TSound : public TObject {
public:
  // What a script's Create() gives: no store, no name.
  TSound();
  // Loads at once from a file or resource, or starts opening a URL stream; nothing happens
  // while the audio library is not started.
  TSound(TAudioManager* owner,
         const QString& sndDir,
         const QString& name,
         double freq,
         double volume,
         double pan,
         quint32 flags);
  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;
  ~TSound() override;

  // From the start when offset is true, else from where it stands; volume outside 0..1 and pan
  // outside -1..1 keep the stored ones. A sound still loading plays once it arrives.
  TSound* Play(bool offset, double volume, double pan, double freq);
  // Both pause, keeping the position, and cancel a pending play.
  void Stop();
  void Pause();
  // Time 0: the whole length, less 1000 ms when it is over 1500 ms.
  TSound* SlideVolume(double value, quint32 time);
  TSound* SlidePan(double value, quint32 time);
  bool isPlay() const;
  bool isLoad() const { return fLoaded; }
  bool isInit() const { return fStreamThread == nullptr; }
  QString Error() const { return fError; }
  void Update();
  QString Tags() const;

  quint32 GetLength() const;
  quint32 GetPosition() const;
  void SetPosition(quint32 ms);
  double GetVolume() const { return fVolume; }
  void SetVolume(double value);
  double GetPan() const { return fPan; }
  void SetPan(double value);
  // The main loop's clock (ms) when it was last asked for or played.
  qint64 LastUsed() const { return fLastUsed; }
  // The name as asked (a trailing "#flac" of a URL removed).
  const QString& Name() const { return fName; }
  TAudioManager* Owner() const { return fOwner; }

  // The channel a load or a stream gave (nullptr when none) and the error it reported.
  void AttachChannel(std::shared_ptr<TAudioChannel> channel, const QString& error);

  static const TClassInfo& ScriptClassInfo();

private:
  void loadFromFiles(const QString& sndDir);
  void startStream();
  double effectiveVolume() const;
  double effectivePan() const;
  // Give the effective value to the channel when it changed since the last one given.
  void applyVolume();
  void applyPan();
  quint32 slideTime(quint32 time) const;

  QString fName;
  QString fError;
  bool fLoaded = false;
  bool fAutoPlay = false;
  TAudioManager* fOwner = nullptr;
  std::shared_ptr<TUrlStream> fStreamThread; // still opening: isInit is false
  std::shared_ptr<TUrlStream> fStreamFeeder; // feeding the stream's channel, told to end with the sound
  std::shared_ptr<TAudioChannel> fChannel;
  quint32 fFlags = PLAY_STEREO;
  double fVolume = 1.0;
  double fPan = 0.0;
  double fFreq = 0.0;
  double fVolumePrev = 1.0;
  double fPanPrev = 0.0;
  qint64 fLastUsed = 0;
};

// The main loop's clock in milliseconds (0 without a platform): the sound stores' idle clock.
qint64 soundClockNow();
