// TCustomRoomCtrl: a member's "synch" request on the serving instance. The member's changes are
// applied on its behalf (the change rules decide), the counter c__.id may never go back, and
// the changes go to every member; a refused or failing change puts the whole configuration
// back as it was and answers "err:" with the member's correction (the whole state it must
// return to). "synchd" finishes the member's synchronisation (userSynchDone).
//
// Deviations from the handling as first written:
//   - the backup holds every parameter's value, synch modes ignored, and is applied back the
//     same way, so that parameters a member receives but never sends are restored too; it is
//     kept as values (what the term text would have read back to) rather than as a term text,
//     which every request would otherwise write in full only to throw it away;
//   - what a refused change raises inside the batch (a rule's text, or the refusal of a value
//     parked under the lock) is answered as a refused batch: "Synch: " and the rule's text, or
//     "error_synchronize_data" when the rule gave none;
//   - values still parked after a refusal are applied as trusted data before the backup, so
//     that no refused value comes back at a later unlock;
//   - the sender comes back as it was found rather than to none: a development instance serves
//     its room with its screen's own configuration, whose sender is the screen's user, and the
//     screen's later changes (its Done, its scripts) are judged on that user's behalf.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomHost.h"

#include <QScopeGuard>

#include <vector>

using namespace Qt::StringLiterals;
using room_control::messageOf;

namespace {

// The refusal text a change rule writes when it gives none of its own.
constexpr QStringView kNoTextRefusal = u"error_synchronize_data#";

// One parameter's value as it stood before the member's changes.
struct TSavedValue {
  TConfigParam* Param;
  quint64 Serial;
  TVariant Value;
};

std::vector<TSavedValue> saveValues(const TConfigManager& aRoom)
{
  std::vector<TSavedValue> saved;
  for (qsizetype s = 0; s < aRoom.sectionCount(); ++s) {
    const TConfigSection* section = aRoom.sectionAt(s);
    for (qsizetype p = 0; p < section->Count(); ++p) {
      TConfigParam* param = section->paramAt(p);
      saved.push_back({param, param->objectSerial(), param->GetValue()});
    }
  }
  return saved;
}

// Every saved value written back (as trusted data, by the caller's apply state); a parameter a
// change handler freed meanwhile is skipped.
void restoreValues(const std::vector<TSavedValue>& aSaved)
{
  for (const TSavedValue& saved : aSaved)
    if (TObject::liveObject(quintptr(static_cast<TObject*>(saved.Param)), saved.Serial))
      saved.Param->SetValue(saved.Value);
}

quint64 counterOf(const TCustomRoomConfig& aRoom)
{
  const TConfigSection* custom = aRoom.findSection(u"c__");
  const TConfigParam* id = custom ? custom->find(u"id") : nullptr;
  return id ? varToUInt64(id->GetValue()) : 0;
}

// The exception of a refused batch: "Synch: " and the rule's text, or "error_synchronize_data".
[[noreturn]] void raiseRefused(const QString& aRefusal)
{
  if (aRefusal.isEmpty() || aRefusal.startsWith(kNoTextRefusal))
    throw Exception(u"error_synchronize_data"_s);
  throw Exception(u"Synch: "_s + aRefusal);
}

// A member's public term as a "ruc" notification and member lines carry it: every parameter,
// changed flags kept, written as trusted data, then the member's synchronisation (apply state
// 1) again.
QString publicTerm(TCustomRoomConfig& aRoom, TConfigSection* aSection)
{
  aRoom.setApplyMode(2);
  const auto back = qScopeGuard([&aRoom] { aRoom.setApplyMode(1); });
  return aSection->SerializeErlang(false, false, false);
}

} // namespace

QString TCustomRoomCtrl::synchProcessing(const QString& aUser, const TVariantDynArray& aParams)
{
  // 1.
  TUser* member = findUserByName(aUser);
  if (!member)
    throw Exception(u"user_not_found#"_s + aUser);
  // 2.-3.
  QString reply;
  const bool wasDone = fHost->isUserDone(*member);
  if (aParams.size() < 3)
    return reply;
  // 4. The whole configuration, every parameter, as it stands before the member's changes.
  // The sender found here comes back at the end: none for a control of its own, the screen's
  // user when a development instance serves its room with the screen's configuration.
  const TLiveRef<TUser> sender(fRoom->Sender());
  fRoom->setSender(member);
  fRoom->setApplyMode(2);
  const auto finally = qScopeGuard([this, &sender] {
    // 11.
    fRoom->setApplyMode(0);
    fRoom->setSender(sender.get());
  });
  const std::vector<TSavedValue> backup = saveValues(*fRoom);
  const bool callerLocked = fRoom->Locked();
  try {
    // 5. The member's changes, judged by the change rules.
    fRoom->setApplyMode(0);
    fRoom->setApplyMode(1);
    fRoom->resetSynchResult();
    fRoom->clearSynchError();
    const quint64 old = counterOf(*fRoom);
    try {
      fRoom->SetLocked(true);
      fRoom->Unserialize(room_control::paramText(aParams, 0), false);
      doneSynchronized(TVariant(true));
      if (!callerLocked)
        fRoom->SetLocked(false);
    } catch (const std::exception&) {
      if (!fRoom->SynchError().isEmpty())
        raiseRefused(fRoom->SynchError());
      throw;
    }
    // 6. The counter never goes back.
    if (old > counterOf(*fRoom))
      throw Exception(u"error_invalid_custom_id"_s);
    // 7.
    if (!fRoom->SynchResult())
      raiseRefused(fRoom->SynchError());
    // 8.
    reply = u"ok"_s;
    // 9. The others learn of a member that has just become done, and it learns who is there;
    //    then the changes go to every member.
    if (isServer()) {
      if (!wasDone && fHost->isUserDone(*member)) {
        TConfigSection* own = member->PublicSection();
        QString text = member->Serialize();
        if (own)
          text += u'|' + publicTerm(*fRoom, own);
        sendNotification(getAllUserNames(aUser), u"ruc"_s, text);
        for (const TMember& other : fUsers) {
          if (other.User == member || !fHost->isUserDone(*other.User))
            continue;
          reply += u'\r' + QString::number(other.User->ID()) + u'#' + other.User->Serialize();
          if (TConfigSection* section = other.User->PublicSection())
            reply += u'#' + publicTerm(*fRoom, section);
        }
      }
      reply = QString(reply + u'\r' + sendRoomConfigNotification(member, true, true)).trimmed();
    }
  } catch (const std::exception& e) {
    // 10. Everything back as it was; the member gets the state to return to.
    const QString message = messageOf(e);
    fRoom->setApplyMode(2);
    if (!callerLocked) {
      // Values a refusal left parked are applied now, as trusted data, and then overwritten.
      fRoom->SetLocked(true);
      fRoom->SetLocked(false);
    }
    restoreValues(backup);
    fRoom->resetChanged();
    reply = u"err:"_s + message + u'\r' + sendRoomConfigNotification(member, false, false);
    fRoom->Log(message);
  }
  return reply;
}

void TCustomRoomCtrl::userSynchDone(const QString& aUser)
{
  if (!isServer())
    return;
  // Trusted data under the lock; the lock is released while still trusted, and the apply
  // state goes back to 0 last, also when something raises.
  const bool wasLocked = fRoom->Locked();
  fRoom->setApplyMode(2);
  const auto zero = qScopeGuard([this] { fRoom->setApplyMode(0); });
  fRoom->SetLocked(true);
  try {
    UserSynchronized(aUser, false);
    fHost->statusExDataReset();
    if (onSynchronized.Assigned())
      onSynchronized(this);
    doneSynchronized(TVariant(true));
  } catch (...) {
    if (!wasLocked) {
      try {
        fRoom->SetLocked(false);
      } catch (const std::exception& e) {
        fRoom->Log(messageOf(e));
      }
    }
    throw;
  }
  if (!wasLocked)
    fRoom->SetLocked(false);
  sendRoomConfigNotification(nullptr, true, true);
}
