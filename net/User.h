// TUser, a user as the client knows them: the local user "Me" and every member of a room.
// Identity and profile numbers, the rating and quota counters, the blocked and blocker ids,
// the room's parameter sections bound to the member, the voice channel of their voice
// messages, and the record's Base64 text form the service and the rooms exchange.
//
// Record (little-endian): ID 4, Version 4, extra byte 1, Role 1, gender 1, rating 16,
// resources 11, Rank 2, growthRate 4, Lang, Platform and name as stream strings (Codecs.h),
// invisible 1, then the blocked and the blocker ids, each a 4-byte count and the ids from the
// last to the first. The text: standard Base64 in lines of 255 characters joined by "%".
//
// Main thread only.
#pragma once

#include "appcore/CoreObjects.h"
#include "config/ConfigLinks.h"
#include "config/LiveRef.h"
#include "net/OwnedEvent.h"
#include "net/Rating.h"
#include "net/Resources.h"
#include "scripter/EventAdapters.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TAudioPushStream;
class TConfigParam;
class TConfigSection;
class TUser;

// The room screen a member belongs to, as the user sees it (rooms implement it).
class IUserRoomScreen {
public:
  virtual ~IUserRoomScreen() = default;
  // Whether the user has finished in the room.
  virtual bool isUserDone(const TUser& aUser) const = 0;
};

// The roles the service gives a user.
inline constexpr quint8 ROLE_UNAUTHORIZE = 0;
inline constexpr quint8 ROLE_USER = 1;
inline constexpr quint8 ROLE_MODER = 2;
inline constexpr quint8 ROLE_ADMIN = 3;
inline constexpr quint8 ROLE_DEVEL = 4;

// The longest text a record may carry (language, platform, name): far above any real one,
// and what keeps a hostile length from allocating without bound.
inline constexpr qint64 kMaxUserTextBytes = qint64(1) << 20;
// The record's Base64 lines are this long; a record of up to 189 bytes is one line.
inline constexpr qsizetype kUserRecordLineLength = 255;

class TUser : public TCoreLocalUser, public IConfigUser {
public:
  // Reports one blocked id added (true) or removed (false).
  using TBlockedCallback = std::function<void(TUser& aSender, quint32 aId, bool aAdded)>;

  // A cleared user speaking aLang, on this build's platform.
  explicit TUser(bool aIsMe, const QString& aLang = QStringLiteral("en"));
  TUser(const TUser&) = delete;
  TUser& operator=(const TUser&) = delete;
  ~TUser() override;

  // Detaches both sections and zeroes the numbers, the name, the gender, the rating, the
  // quotas (without events), the role, the invisible flag and both id lists.
  void Clear();

  // --- Fields ---
  void SetID(quint32 aValue) override { fID = aValue; }
  quint32 ID() const override { return fID; }
  void SetVersion(quint32 aValue) override { fVersion = aValue; }
  quint32 Version() const override { return fVersion; }
  void SetLang(const QString& aValue) override { fLang = aValue; }
  const QString& Lang() const { return fLang; }
  const QString& Platform() const { return fPlatform; }
  // The bound name parameter's value as text when one is bound, else the stored name.
  QString Name() const override;
  void SetName(const QString& aValue) { fName = aValue; }
  const QString& StoredName() const { return fName; }
  void SetGender(quint8 aValue) override { fGender = aValue; }
  quint8 Gender() const override { return fGender; }
  // The bound gender parameter's value when it is 0, 1 or 2, else the stored gender.
  qint32 ScriptGender() const;
  void SetRole(quint8 aValue) override { fRole = aValue; }
  quint8 Role() const override { return fRole; }
  void SetGrowthRate(quint32 aValue) { fGrowthRate = aValue; }
  quint32 growthRate() const { return fGrowthRate; }
  // Runs onRankChanged when the rank changes.
  void SetRank(quint16 aValue);
  quint16 Rank() const { return fRank; }
  quint64 Points() const { return fPoints; }
  quint8 Extra() const { return fExtra; }
  void SetInvisible(bool aValue) { fInvisible = aValue; }
  bool Invisible() const { return fInvisible; }
  bool isMe() const override { return fIsMe; }
  TRating& Rating() { return *fRating; }
  const TRating& Rating() const { return *fRating; }
  TResources& Resources() { return *fResources; }
  const TResources& Resources() const { return *fResources; }
  void SetResources(const QString& aDotted) { fResources->setValue(aDotted); }
  void SetRating(const QString& aText) { fRating->fromString(aText); }
  void SetRating(const QList<quint16>& aGroups) { fRating->SetRatingGroups(aGroups, qint32(aGroups.size()) - 1); }
  void SetRating(const TRating& aOther) { fRating->Assign(aOther); }

  // --- Room bindings ---
  // Each section setter also tells the section this user owns it.
  void SetPrivateSection(TConfigSection* aSection);
  void SetPublicSection(TConfigSection* aSection);
  TConfigSection* PrivateSection() const;
  TConfigSection* PublicSection() const;
  void SetNameParam(TConfigParam* aParam);
  void SetGenderParam(TConfigParam* aParam);
  TConfigParam* NameParam() const;
  TConfigParam* GenderParam() const;
  // aScreen is a TObject implementing IUserRoomScreen, or nullptr.
  void SetRoomScreen(TObject* aScreen) { fRoomScreen.reset(aScreen); }
  // Bound to a live room screen: the screen or its room control holds the user.
  bool HasRoomScreen() const { return fRoomScreen.object() != nullptr; }
  // The room screen's verdict; true without a room screen.
  bool isDone() const;

  // --- Blocked and blocker ids ---
  const QList<quint32>& Blocked() const { return fBlocked; }
  const QList<quint32>& Blockers() const { return fBlockers; }
  bool isBlockedId(quint32 aId) const { return fBlocked.contains(aId); }
  bool isBlockedUser(const TUser& aUser) const { return isBlockedId(aUser.ID()); }
  // Whether some blocked id other than the user's own, in decimal, is the whole text or one
  // of its comma-separated items.
  bool isBlocked(const QString& aText) const;
  bool isBlockerId(quint32 aId) const { return fBlockers.contains(aId); }
  bool isBlockerUser(const TUser& aUser) const { return isBlockerId(aUser.ID()); }
  bool isBlocker(const QString& aText) const;
  // False when present; else appends the id, reports it added, true.
  bool addBlocked(quint32 aId);
  // Removes the id keeping the order and reports it removed; whether it was there.
  bool removeBlocked(quint32 aId);
  void SetBlockedCallback(TBlockedCallback aCallback) { fOnBlocked = std::move(aCallback); }

  // --- Events ---
  // Run by the main screen when a rating push changes this user.
  TOwnedNotifyEvent onRatingChanged;
  TOwnedNotifyEvent onRankChanged;
  // Run by Unserialize when the invisible flag changes: the program's own handler (the main
  // screen's), then the script event.
  std::function<void(TUser&)> InvisibleChangedHandler;
  TNotifyEvent onInvisibleChanged;
  // Tells that the invisible flag changed: the program's handler, then the script event.
  void InvisibleChanged();
  // Take aFunc when none or the same routine is bound; nullptr leaves the bound one; another
  // routine, or a native handler bound, raises "No rights to change TUser.onRatingChanged
  // property!" (onRankChanged likewise).
  void WriteOnRatingChanged(TScriptFunc* aFunc);
  void WriteOnRankChanged(TScriptFunc* aFunc);
  // Installs the program's rating handler of code aCode (TOwnedNotifyEvent::WriteNative); the
  // same text for a script routine or other code in the slot.
  void WriteNativeOnRatingChanged(TOwnedNotifyEvent::TCode aCode,
                                  const void* aReceiver,
                                  TOwnedNotifyEvent::THandler aHandler);

  // --- The record ---
  QByteArray SerializeBytes() const;
  QString Serialize() const;
  // Reads a record text ("$", "%", CR and LF breaks alike) as far as its bytes go: the fields
  // it holds change, the rest keep their values; the blocked ids it holds are reported added
  // and removed against the previous ones. A text longer than kMaxUserTextBytes refuses the
  // whole record: false, nothing changes. Never raises.
  bool Unserialize(const QString& aData) override;
  bool UnserializeBytes(const QByteArray& aBytes);

  // --- Voice channel (UserVoice.cpp) ---
  // Volume 0..1, or -1 for "not set" (written outside 0..1 it becomes -1); Pan -1..1, or -2.
  double Volume() const { return fVolume; }
  void SetVolume(double aValue);
  double Pan() const { return fPan; }
  void SetPan(double aValue);
  // A channel from the recorder with the user's volume and pan; whether there is one.
  bool createVoiceChannel();
  void destroyVoiceChannel();
  // Appends interleaved 32-bit float PCM (the recorder's channel format); a channel that
  // stopped is made anew first. False when no channel can be made.
  bool pushVoiceData(const QByteArray& aData, bool aLast);
  bool isVoicePlaying() const;
  void playVoice(bool aRestart);
  void stopVoice();
  // The volume and pan applied to the channel, from the recorder and the global sound store.
  double EffectiveVolume() const;
  double EffectivePan() const;
  quint32 PushedBytes() const { return fPushedBytes; }
  bool HasVoiceChannel() const { return fVoice != nullptr; }

  static const TClassInfo& ScriptClassInfo();

private:
  void applyVoiceAttributes();

  QString fUnused1, fUnused2; // two texts of the record's class nothing reads
  bool fInvisible = false;
  quint32 fID = 0;
  quint32 fVersion = 0;
  quint32 fGrowthRate = 0;
  quint16 fRank = 0;
  std::unique_ptr<TRating> fRating;
  std::unique_ptr<TResources> fResources;
  quint8 fRole = ROLE_UNAUTHORIZE;
  quint8 fExtra = 0; // carried in the record, no other use
  quint64 fPoints = 0;
  quint8 fGender = 0;
  QString fName;
  QString fLang;
  QString fPlatform;
  QList<quint32> fBlocked;
  QList<quint32> fBlockers;
  TLiveRef<TConfigSection> fPrivate;
  TLiveRef<TConfigSection> fPublic;
  TLiveRef<TConfigParam> fNameParam;
  TLiveRef<TConfigParam> fGenderParam;
  TLiveRef<IUserRoomScreen> fRoomScreen;
  TBlockedCallback fOnBlocked;
  std::shared_ptr<TAudioPushStream> fVoice;
  // Whether the channel was played since it was made: a fresh channel is stopped too, but
  // still takes data.
  bool fVoiceStarted = false;
  quint32 fPushedBytes = 0;
  double fVolume = -1;
  double fPan = -2;
  bool fIsMe;
};

void RegisterUserScripts(THtScriptParser* global);
