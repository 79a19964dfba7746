// TAudioManager, a sound store: loads sounds by name on first use, keeps them in a cache keyed
// by the trimmed, upper-cased name, frees the idle ones during later lookups, and applies a
// master volume and pan. One global store for the whole run (gAudio, which also plays the
// friend sounds as GlobalSounds), one per screen (Audio).
//
// Main thread only.
#pragma once

#include "appcore/CoreObjects.h"
#include "appcore/SharedObjects.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TSound;
class THtScriptParser;
struct TClassInfo;

// The embedded sounds: the list "SNDS" (one resource name a line) and one resource per name.
inline constexpr char16_t kEmbeddedSoundsFolder[] = u":/content/sounds/";
// A sound not asked for and not playing for longer than this is freed at the next lookup of
// its store (the stores have no timer).
inline constexpr qint64 kSoundIdleMs = 60 * 1000;

class TAudioManager : public TCoreSoundStore, public ISoundStore {
public:
  TAudioManager();
  TAudioManager(const TAudioManager&) = delete;
  TAudioManager& operator=(const TAudioManager&) = delete;
  ~TAudioManager() override;

  // Get-or-load, then the idle sweep; never nullptr. The sound stays valid until a later
  // lookup in this store finds it idle, or Clear.
  TSound* GetSounds(const QString& name);
  // Cached, or present in the store's folder, the sounds folder or the embedded list. Loads
  // nothing.
  bool Exists(const QString& name) const;
  // Frees every sound, first to last.
  void Clear();
  // Later loads search this folder first (a screen's content folder "snd").
  void SetSndDir(const QString& path) { fSndDir = path; }
  const QString& SndDir() const { return fSndDir; }

  quint32 GetFlags() const { return fFlags; }
  void SetFlags(quint32 value) { fFlags = value; }
  double GetVolume() const override { return fVolume; }
  // Values outside 0..1 are ignored; sounds take the change when they next apply their volume.
  void SetVolume(double value) override;
  double GetPan() const override { return fPan; }
  // Values outside -1..1 are ignored.
  void SetPan(double value);
  // While disabled, Play of a loaded sound does nothing (a deactivated screen).
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool value) { fEnabled = value; }
  qsizetype count() const { return qsizetype(fSounds.size()); }
  const QStringList& ResNames() const { return fResNames; }

  void playFromStart(const QString& fileName) override;

  static const TClassInfo& ScriptClassInfo();

private:
  void sweep();

  bool fEnabled = true;
  std::vector<std::pair<QString, std::unique_ptr<TSound>>> fSounds; // key, sound; in order of loading
  QStringList fResNames;
  QString fSndDir;
  double fVolume = 1.0;
  double fPan = 0.0;
  quint32 fFlags = 0;
};

// The script classes TSound and TAudioManager and the constants PLAY_STEREO, LOOP_STEREO and
// SND_*, on a script scope.
void RegisterSoundScripts(THtScriptParser* global);
