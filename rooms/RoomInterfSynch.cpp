// TCustomRoomInterf: the synchronisation of the room configuration. Every change a member makes
// to the shared state travels as one synchronisation: synchPrepare keeps a snapshot of the
// whole configuration, the room's scripts change parameters, synchDone sends the changed ones
// as one "synch" request to whoever serves the room, and synchCancel puts the snapshot back
// and tells the user why. The other members receive the change as a "synch" push, which
// roomSynchronize applies when its counter is not older than the room's c__.id. See
// RoomInterf.h.
//
// Deviations:
//  - synchPrepare also forgets the refusal text of an earlier batch, so that a cancel reports
//    the refusal of its own batch, never a stale one.
//  - synchCancel reports "error_synchronize_data" when its batch left no refusal text (a
//    failure that was no change rule's refusal), so the error box and the announcement are
//    never empty.
//  - synchCancel switches the sound store back to what it was (a screen whose sounds were off
//    keeps them off), and a counter that is no number raises without its text, as the push
//    dispatcher names values only by their place.
#include "rooms/RoomInterf.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "media/AudioManager.h"
#include "net/RequestReply.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "screens/main/MainInterf.h"

#include <QScopeGuard>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// What a refused batch raises, and what a cancel reports, when no rule gave a text.
constexpr QStringView kSynchronizeError = u"error_synchronize_data";
// The sound of a cancelled synchronisation (from the main screen's store).
constexpr QStringView kErrorSound = u"error.ogg";
// The announcement of a cancelled synchronisation: spoken after 1000 ms, shown 3000 ms.
constexpr int kCancelAnnouncementLifetime = (1000 << 16) | 3000;
// A part of a pushed synchronisation that carries nothing.
constexpr QStringView kNothing = u"*";

TConfigParam* counterParam(const TCustomRoomConfig& aRoom)
{
  const TConfigSection* custom = aRoom.findSection(u"c__");
  return custom ? custom->find(u"id"_s) : nullptr;
}

quint64 counterOf(const TCustomRoomConfig& aRoom)
{
  const TConfigParam* id = counterParam(aRoom);
  return id ? varToUInt64(id->GetValue()) : 0;
}

} // namespace

bool TCustomRoomInterf::synchPrepare(bool resetchangeflag)
{
  // 1.
  if (Destroyed() || !GetinterfInitialized() || !fRoom || !fControl)
    return false;
  // 2. The values parked under the lock become the values the snapshot holds.
  if (fRoom->Locked()) {
    fRoom->SetLocked(false);
    fRoom->SetLocked(true);
  }
  // 3.
  if (resetchangeflag)
    fRoom->resetChanged();
  // 4.
  statusExDataReset();
  // 5.
  fRoom->resetSynchResult();
  fRoom->clearSynchError();
  fRoom->setSender(fUser);
  // 6. Every section, every parameter, changed flags reset.
  fSynchSaved = fRoom->Serialize(false, true, true, false, true);
  // 7.
  return !fSynchSaved.isEmpty();
}

bool TCustomRoomInterf::synchDone(bool synchd)
{
  if (!fRoom || !fControl)
    return false;
  // 1.
  if (!fRoom->SynchResult()) {
    const QString refusal = fRoom->SynchError();
    throw Exception(refusal.isEmpty() ? kSynchronizeError.toString() : refusal);
  }
  // 2.
  TConfigParam* counter = counterParam(*fRoom);
  if (synchd && fShouldIncreaseID && counter)
    counter->Inc(1);
  // 3. The changed parameters of every section, synch modes respected, changed flags kept.
  const QString change = fRoom->Serialize(true, true, false, false, false).trimmed();
  // 4.
  if (change.isEmpty())
    return false;
  // 5.
  const TLiveRef<TCustomRoomInterf> self(this);
  const TVariantDynArray params{
      TVariant(change), TVariant(synchd ? u"synchd"_s : u"nosynchd"_s), TVariant(QString::number(counterOf(*fRoom)))};
  const bool sent = fControl->sendRequest(
      u"synch"_s,
      params,
      [self](TRequestReply& aReply) {
        if (TCustomRoomInterf* room = self.get())
          room->synchCompleted(TRequestStatus(aReply.status()), aReply.ID(), aReply.Data());
      },
      false,
      nullptr,
      nullptr,
      QString());
  // 6.
  if (self.get())
    onSynchDone(this);
  return sent;
}

bool TCustomRoomInterf::synchCancel(bool showerror)
{
  // 1.
  if (fSynchSaved.isEmpty() || !fRoom)
    return false;
  // 2.
  fRoom->resetChanged();
  fRoom->setApplyMode(2);
  if (!fRoom->Locked())
    fRoom->SetLocked(true);
  StopAnimation();
  TAudioManager& sounds = Audio();
  const bool soundsWereOn = sounds.Enabled();
  sounds.SetEnabled(false);
  {
    // 3. Whatever the reading does, the configuration is let go and the sounds come back.
    const auto letGo = qScopeGuard([this, &sounds, soundsWereOn] {
      try {
        fRoom->SetLocked(false);
      } catch (const std::exception& e) {
        fsScriptError(u"Exception"_s, QString::fromUtf8(e.what()));
      }
      fRoom->setApplyMode(0);
      fRoom->resetChanged();
      sounds.SetEnabled(soundsWereOn);
    });
    fRoom->Unserialize(fSynchSaved, false);
  }
  const QString refusal = fRoom->SynchError().isEmpty() ? kSynchronizeError.toString() : fRoom->SynchError();
  // 4.
  if (fRoomState == TRoomState::rsDone && fServerID != 0 && fUser && !isUserDone(*fUser)) {
    const QString text = LangGet(refusal);
    if (TMainInterf* main = MainScreen())
      main->showMessageErr(text);
    else
      writeLog(text);
    Close(false);
  } else if (showerror) {
    // 5.
    if (TMainInterf* main = MainScreen())
      main->playSound(kErrorSound.toString());
    Announcement(refusal, kCancelAnnouncementLifetime, false);
  }
  // 6.
  if (updateExData(false)) {
    UpdateExPanels();
    startAnimation();
  }
  return true;
}

void TCustomRoomInterf::roomSynchronize(const QString& aID,
                                        const QString& aSender,
                                        const QString& aConf,
                                        const QString& aUserPrivate,
                                        const QString& aPlayerPrivate,
                                        bool /*aInternal*/)
{
  if (!fRoom)
    return;
  // 1.
  const std::optional<qint64> incoming = tryStrToInt64(aID);
  if (!incoming)
    throw EConvertError(u"the synchronisation counter is not a valid integer value"_s);
  // 2.
  if (*incoming < 0 || quint64(*incoming) < counterOf(*fRoom)) {
    writeLog(u"Error custom synchronize: "_s + aID + u'/' + aSender + u'/' + aConf + u'/' + aUserPrivate + u'/'
             + aPlayerPrivate);
    return;
  }
  // 3., 4.
  const bool fromServer = aSender == kNothing;
  TLiveRef<TUser> member;
  bool wasDone = false;
  quint8 applyMode = 2;
  if (!fromServer) {
    member.reset(findUserByName(aSender));
    if (!member.get()) {
      writeLog(u"Error custom synchronize (user not found: "_s + aSender + u')');
      return;
    }
    wasDone = member.get()->isDone();
    applyMode = fDev ? 2 : 1;
  }
  // 5.
  fRoom->setApplyMode(applyMode);
  fRoom->setSender(member.get());
  fRoom->resetSynchResult();
  fRoom->SetLocked(true);
  std::exception_ptr failure;
  try {
    // 6.
    if (aConf != kNothing)
      fRoom->Unserialize(aConf, false);
    // 7.
    if (!aUserPrivate.isEmpty() && aUserPrivate != kNothing && fUser)
      if (TConfigSection* section = fUser->PrivateSection())
        section->UnserializeErlang(aUserPrivate, false);
  } catch (...) {
    failure = std::current_exception();
  }
  // 8. The parked values apply, judged on the member's behalf in apply state 1.
  try {
    fRoom->SetLocked(false);
  } catch (...) {
    if (!failure)
      failure = std::current_exception();
  }
  fRoom->setApplyMode(0);
  fRoom->setSender(fUser);
  // 9.
  if (TUser* done = member.get(); done && !wasDone && done->isDone() && fControl)
    fControl->userDone(done);
  if (failure)
    std::rethrow_exception(failure);
  // 10. The serving side's own synchronisation wakes the room's handlers.
  if (!fromServer)
    return;
  const TLiveRef<TCustomRoomInterf> self(this);
  if (!fRoom->isServer() && fControl && fControl->onSynchronized.Assigned()) {
    fRoom->setApplyMode(2);
    fRoom->SetLocked(true);
    const auto letGo = [this] {
      fRoom->SetLocked(false);
      fRoom->setApplyMode(0);
    };
    try {
      statusExDataReset();
      fControl->onSynchronized(fControl.get());
    } catch (...) {
      letGo();
      throw;
    }
    letGo();
  }
  if (self.get())
    onSynchronized(this);
}
