// The sound store and its script class: see AudioManager.h.
#include "media/AudioManager.h"

#include "core/ContainedPath.h"
#include "core/Dirs.h"
#include "core/FileRead.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "media/Sound.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

// The list of embedded sound names is a short text.
constexpr qint64 kMaxSoundListBytes = 64 * 1024;

// Lookups and Exists must build their keys here alike, or a cached sound would be loaded twice:
// "click" and " CLICK " both give "CLICK".
QString cacheKey(const QString& name)
{
  return trimText(name).toUpper();
}

// A list that can't be read is logged and leaves bytes empty, so the store is still made, with no
// embedded names. Trimming also takes the "\r" off a line: "A\r\nB\n" gives "A" and "B", and the
// empty last piece is dropped.
QStringList embeddedSoundNames()
{
  QByteArray bytes;
  try {
    bytes = readCappedResource(QString::fromUtf16(kEmbeddedSoundsFolder) + u"SNDS"_s, kMaxSoundListBytes);
  } catch (const EFileReadError& e) {
    writeLog(u"The sound store: "_s + e.message());
  }
  QStringList names;
  for (const QString& line : QString::fromUtf8(bytes).split(u'\n'))
    if (const QString name = line.trimmed(); !name.isEmpty())
      names << name;
  return names;
}

} // namespace

TAudioManager::TAudioManager() : fResNames(embeddedSoundNames())
{
  (void)TSound::ScriptClassInfo(); // filed before a script first meets a sound
}

TAudioManager::~TAudioManager()
{
  Clear();
}

TSound* TAudioManager::GetSounds(const QString& name)
{
  // 1. A cached sound; 2. else a new one under the key; 3. then the sweep.
  const QString key = cacheKey(name);
  TSound* result = nullptr;
  // The match is by name alone, so a cached sound is returned even after SetSndDir has changed the
  // folder.
  for (auto& [cached, sound] : fSounds)
    if (cached == key) {
      result = sound.get();
      result->Update();
      break;
    }
  if (!result) {
    // The sound gets the name as asked for, not the upper-cased key. The vector holds pointers, so
    // sounds handed out earlier keep their address when it grows.
    fSounds.emplace_back(key, std::make_unique<TSound>(this, fSndDir, name, 0, 1.0, 0.0, fFlags));
    result = fSounds.back().second.get();
  }
  sweep();
  return result;
}

// A paused or stopped sound counts as playing and stays; the sound just returned was touched.
void TAudioManager::sweep()
{
  const qint64 now = soundClockNow();
  std::erase_if(fSounds, [now](const auto& entry) {
    // Exactly 60000 ms without use still keeps a sound; at 60001 ms it goes, unless isPlay holds
    // it.
    return now - entry.second->LastUsed() > kSoundIdleMs && !entry.second->isPlay();
  });
}

bool TAudioManager::Exists(const QString& name) const
{
  const QString key = cacheKey(name);
  // The cache is tried first and the entry is not touched, so asking does not put off its sweep.
  for (const auto& entry : fSounds)
    if (entry.first == key)
      return true;
  return containedFile(fSndDir, name) || containedFile(Dirs.SND, name) || fResNames.contains(pathToResName(name));
}

void TAudioManager::Clear()
{
  // First to last, each out of the cache before it goes.
  std::vector<std::pair<QString, std::unique_ptr<TSound>>> sounds;
  // A call back into the store while the sounds go meets an empty cache, not a half-freed one. The
  // loop is needed for the order, which a vector's own destruction does not promise.
  sounds.swap(fSounds);
  for (auto& entry : sounds)
    entry.second.reset();
}

void TAudioManager::SetVolume(double value)
{
  // NaN fails both comparisons, so it is ignored as well.
  if (value >= 0 && value <= 1)
    fVolume = value;
}

void TAudioManager::SetPan(double value)
{
  if (value >= -1 && value <= 1)
    fPan = value;
}

void TAudioManager::playFromStart(const QString& fileName)
{
  // GetSounds returns a sound or raises, hence no null check; each play also counts as a lookup
  // and sweeps.
  GetSounds(fileName)->Play(true, -1, kUnsetPan, 0);
}

// ---- script class

namespace {

TVariant soundsGet(TObject* self, const TVariant& index)
{
  return VarFromObject(static_cast<TAudioManager*>(self)->GetSounds(varToStr(index)));
}

TVariant flagsGet(TObject* self)
{
  return TVariant(static_cast<TAudioManager*>(self)->GetFlags());
}
void flagsSet(TObject* self, const TVariant& value)
{
  // The cast keeps the low 32 bits, so a script's -1 sets all of them (4294967295).
  static_cast<TAudioManager*>(self)->SetFlags(quint32(varToInt64(value)));
}

} // namespace

const TClassInfo& TAudioManager::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TAudioManager>(u"TAudioManager"_s, u"sound_manager"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&TAudioManager::Clear>(u"Clear()"_s)
          .Method<&TAudioManager::Exists>(u"Exists(aName: string): Boolean"_s)
          .Indexed(u"Sounds"_s, u"TSound"_s, u"string"_s, &soundsGet, nullptr, true)
          .Property(u"Flags"_s, u"Cardinal"_s, &flagsGet, &flagsSet)
          .Property<&TAudioManager::GetVolume, &TAudioManager::SetVolume>(u"Volume"_s, u"Double"_s)
          .Property<&TAudioManager::GetPan, &TAudioManager::SetPan>(u"Pan"_s, u"Double"_s)
          .Build());
  return filed.Info;
}
