// TCustomRoomCtrl: the room-state text with which a served room survives a restart of its
// script and is saved with an offline room. Lines, CR-separated, the whole text trimmed:
//   1. the public sections as one set term ("*" when empty);
//   2. the section "s__" as a term ("*" when absent or empty);
//   3. the script's pending timers ("name/ms" items joined by "|", "*" when none);
//   4+. per member, in list order: key "=" user record "|" private term "|" public term, a
//       term "*" for a section the member does not have.
//
// Kept quirk: serializeData leaves the apply state at 0, not at the value it found
// (TRoomControlQuirk::SerializeLeavesApplyStateZero).
//
// Deviation: member lines are read term-aware (MemberLine.h), since a section term keeps a
// "|" of a text value raw; a plain split dropped such a member on every restart.
#include "config/MemberLine.h"
#include "core/Log.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomHost.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using room_control::isTerm;

namespace {

// The parts of a member line: record, private term, public term.
constexpr qsizetype kMemberLineParts = 3;

// The lines of a room-state text, broken at CR LF, CR or LF outside the quoted texts of its
// terms: a text value keeps its line breaks raw (only its double quotes are escaped). Quotes
// count only inside a term's braces, so a member key holding one cannot join lines.
QStringList splitStateLines(QStringView aText)
{
  QStringList lines;
  qsizetype start = 0;
  qsizetype depth = 0;
  bool quoted = false;
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const QChar c = aText[i];
    if (c == u'"' && depth > 0)
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == u'{')
      ++depth;
    else if (c == u'}' && depth > 0)
      --depth;
    else if (c == u'\r' || c == u'\n') {
      lines.append(aText.mid(start, i - start).toString());
      if (c == u'\r' && i + 1 < aText.size() && aText[i + 1] == u'\n')
        ++i;
      start = i + 1;
      depth = 0;
    }
  }
  lines.append(aText.mid(start).toString());
  return lines;
}

QString termOrStar(const QString& aTerm)
{
  return aTerm.isEmpty() ? u"*"_s : aTerm;
}

// A member's section term: "*" without the section, the term (possibly empty) with it.
QString sectionTerm(TConfigSection* aSection)
{
  return aSection ? aSection->SerializeErlang(false, false, true) : u"*"_s;
}

} // namespace

// --- The timer line ---

QString TCustomRoomCtrl::getTimeOutEvents()
{
  TScriptEngine* engine = fHost->ScriptEngine();
  return engine && !engine->Closed() ? engine->Engine().getListTimeOutEvents() : u"*"_s;
}

void TCustomRoomCtrl::setTimeOutEvents(QStringList& aList)
{
  if (aList.isEmpty())
    return;
  const QString line = aList.takeFirst();
  TScriptEngine* engine = fHost->ScriptEngine();
  if (!engine || engine->Closed())
    return;
  engine->Engine().onInterf = room_control::timeOutHook(*fHost);
  engine->Engine().setListTimeOutEvents(line);
}

// --- Writing ---

QString TCustomRoomCtrl::serializeData()
{
  fRoom->setApplyMode(2);
  const auto zero = qScopeGuard([this] { fRoom->setApplyMode(0); });
  QStringList lines;
  lines.reserve(3 + qsizetype(fUsers.size()));
  // 1-3.
  lines.append(termOrStar(fRoom->Serialize(false, false, false, false, true)));
  TConfigSection* server = fRoom->findSection(u"s__");
  lines.append(termOrStar(server ? server->SerializeErlang(false, false, true) : QString()));
  lines.append(termOrStar(getTimeOutEvents()));
  // 4+.
  for (const TMember& member : fUsers) {
    TUser* user = member.User;
    lines.append(member.Key + u'=' + user->Serialize() + u'|' + sectionTerm(user->PrivateSection()) + u'|'
                 + sectionTerm(user->PublicSection()));
  }
  return lines.join(u'\r').trimmed();
}

// --- Reading ---

void TCustomRoomCtrl::unserializeData(const QString& s)
{
  // 1.
  const QString text = s.trimmed();
  if (text.isEmpty())
    return;
  QStringList lines = splitStateLines(text);
  // 2. Trusted data under the lock; both go back as they were, also when a line raises.
  const quint8 previousMode = fRoom->ApplyMode();
  const bool previousLock = fRoom->Locked();
  fRoom->setApplyMode(2);
  fRoom->SetLocked(true);
  try {
    // 3.
    if (const QString line = lines.takeFirst().trimmed(); line != u"*")
      fRoom->Unserialize(line, true);
    // 4.
    if (!lines.isEmpty()) {
      if (const QString line = lines.takeFirst().trimmed(); line != u"*")
        fRoom->get(u"s__")->UnserializeErlang(line, true);
    }
    // 5.
    setTimeOutEvents(lines);
    // 6.
    while (!lines.isEmpty()) {
      const QString line = lines.takeFirst();
      const qsizetype equals = line.indexOf(u'=');
      const QString key = equals < 0 ? QString() : line.left(equals).trimmed();
      if (key.isEmpty())
        continue;
      const QStringList parts = splitMemberParts(QStringView(line).mid(equals + 1).trimmed());
      if (parts.size() == kMemberLineParts)
        applyMemberLine(key, parts);
    }
    // 7.
    fHost->doneExData();
  } catch (...) {
    try {
      fRoom->SetLocked(previousLock);
    } catch (...) {
      writeLog(u"Room state of "_s + fInterfIDStr + u": parked changes refused while restoring the lock"_s);
    }
    fRoom->setApplyMode(previousMode);
    throw;
  }
  // 8.
  const auto mode = qScopeGuard([this, previousMode] { fRoom->setApplyMode(previousMode); });
  fRoom->SetLocked(previousLock);
}

void TCustomRoomCtrl::applyMemberLine(const QString& aKey, const QStringList& aParts)
{
  if (TUser* user = findUserByName(aKey)) {
    user->Unserialize(aParts[0]);
    if (TConfigSection* section = user->PrivateSection(); section && isTerm(aParts[1]))
      section->UnserializeErlang(aParts[1], true);
    if (TConfigSection* section = user->PublicSection(); section && isTerm(aParts[2]))
      section->UnserializeErlang(aParts[2], true);
    return;
  }
  auto user = std::make_unique<TUser>(false);
  user->Unserialize(aParts[0]);
  userConnect(aKey, std::move(user), aParts[1], aParts[2], false);
}
