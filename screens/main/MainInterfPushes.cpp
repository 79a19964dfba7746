// TMainInterf: the server push dispatcher. A push text is lines (CR, LF or CR LF); each line is
// a command name, "=", and values separated by "|". Every command of the table below goes to
// the main screen, Me, the roster or the room screen whose server id is the line's first value;
// any other name goes to that room's notification intercept of the same name.
//
// Deviations:
//  - Every line runs in its own guard: a value that does not convert, or any other error of
//    the system, logs "Bad push line: " + the command + ": " + the error's message and the
//    next line runs; nothing reaches the producer (the network thread waits in a synchronous
//    call, the room control in its timer).
//  - The conversion errors name the value by its place ("value #3 is not a valid integer
//    value"), never by its text: values may hold private data and go to the log.
//  - A rating text is checked before anything takes it, so a bad one changes no user.
//  - The room controls that serve their rooms here have their own entry, which runs only the
//    room commands and the names for intercepts: a room script cannot reach the account or the
//    roster through its notifications.
//  - A room is looked up among the rooms of its source: the service's lines reach online rooms
//    only, a room control's lines offline and development rooms only (a local room number may
//    equal an online room's server id; the service never addresses a room served here).
//  - "synch" and "ruc" read their values term-aware (config/MemberLine.h): a value that starts
//    with "{" runs to its balanced closing brace, since a section term keeps "|" raw inside
//    its text values; every other value still ends at the next "|", so a line without such a
//    value reads as a plain split reads it.
//  - "gamestart" hands the player's private text as the rest of the line, values 3 and later
//    joined again by "|", since a private section term keeps "|" raw in its text values (the
//    configuration text before it is a set text, which writes "|" as an entity).
#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "appcore/ShellHelpers.h"
#include "config/MemberLine.h"
#include "core/Codecs.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "net/Rating.h"
#include "net/User.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/MainInterf.h"
#include "screens/main/RoomScreen.h"
#include "scripter/ScriptStrings.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The sounds and texts of the commands.
constexpr QStringView kNotificationSound = u"notification.ogg";
// A gain and a loss of rating: the sound's name, then its digit.
constexpr QStringView kRatingGainSound = u"ruplus5.ogg";
constexpr QStringView kRatingLossSound = u"ruminus2.ogg";
constexpr QStringView kAndThatKey = u"and_that";
// A rating change stays 1000 ms in the status bar and is spoken after 1000 ms.
constexpr int kRatingAnnouncementLifetime = 65537000;
// TRating.formattedValue's highest non-zero group.
constexpr qint32 kHighestRatingGroup = -1;
// The ranks a rank push may set.
constexpr qint32 kHighestRank = 10;
// The values of the commands that count exactly or by place.
constexpr qsizetype kRatingChangedValues = 9;
constexpr qsizetype kUnreadCountValue = 21; // #22
constexpr qsizetype kGeneralConfigValues = 3;

[[noreturn]] void notInteger(qsizetype aIndex)
{
  throw EConvertError(u"value #%1 is not a valid integer value"_s.arg(aIndex + 1));
}

// Value aIndex (from 0) read as an unsigned 32-bit number: a server id or a user id.
quint32 idValue(const QStringList& aValues, qsizetype aIndex)
{
  const std::optional<qint64> value = tryStrToInt64(aValues[aIndex]);
  if (!value || *value < 0 || *value > qint64(std::numeric_limits<quint32>::max()))
    notInteger(aIndex);
  return quint32(*value);
}

// Value aIndex (from 0) read as an integer.
qint32 intValue(const QStringList& aValues, qsizetype aIndex)
{
  const std::optional<qint32> value = tryStrToInt(aValues[aIndex]);
  if (!value)
    notInteger(aIndex);
  return *value;
}

// Raises the conversion error of value aIndex unless aText is a rating's text.
void checkRating(const QString& aText, qsizetype aIndex)
{
  TRating rating;
  try {
    rating.fromString(aText);
  } catch (const EConvertError&) {
    notInteger(aIndex);
  }
}

struct TPushRoom {
  TCustomInterf* Screen = nullptr;
  IRoomScreen* Room = nullptr;
};

// Where a push text comes from, which says the rooms its room commands may reach: the service
// addresses only online rooms; a room control that serves its room here only offline and
// development rooms (their local numbers may equal an online room's server id).
enum class TPushSource : quint8 { Service, RoomControl };

// The open room screens as one push text sees them: the screens from the second entry (the
// first is the main screen) to the last that are rooms and not going. The list is read anew at
// each step (a handler may open or close screens); what each entry is, a room screen or not, is
// worked out once per text and kept while the entry holds the same object.
class TPushRooms {
public:
  explicit TPushRooms(TPushSource aSource) : fSource(aSource) {}

  // aDo(screen, room) for each room in list order, until it returns false.
  template <typename F> void forEach(F aDo)
  {
    if (!InterfaceList)
      return;
    for (qint32 i = 1; i < InterfaceList->Count(); ++i) {
      TObject* object = InterfaceList->GetObject(i);
      if (!object)
        continue;
      const TPushRoom room = roomAt(std::size_t(i - 1), *object);
      if (room.Room && !room.Screen->Destroyed() && !aDo(*room.Screen, *room.Room))
        return;
    }
  }
  // The first open room of the required class whose server id is aId and whose request mode the
  // text's source may reach; none when no such room.
  TPushRoom find(quint32 aId, TRoomKind aRequired)
  {
    TPushRoom found;
    forEach([&](TCustomInterf& screen, IRoomScreen& room) {
      if (!isRoomOfKind(room.RoomKind(), aRequired) || room.ServerRoomId() != aId || !reaches(room.RequestMode()))
        return true;
      found = {&screen, &room};
      return false;
    });
    return found;
  }
  // Every open room's user of that ID.
  template <typename F> void forEachUser(quint32 aId, F aDo)
  {
    forEach([&](TCustomInterf&, IRoomScreen& room) {
      if (TUser* user = room.findUserByID(aId))
        aDo(*user);
      return true;
    });
  }

private:
  bool reaches(TControlRequestMode aMode) const
  {
    return (aMode == TControlRequestMode::crmInternet) == (fSource == TPushSource::Service);
  }

  struct TEntry {
    // The object the entry was worked out for (the serial tells a later object at the same
    // address apart).
    const TObject* Object = nullptr;
    quint64 Serial = 0;
    TPushRoom Room;
  };
  TPushRoom roomAt(std::size_t aIndex, TObject& aObject)
  {
    if (aIndex >= fEntries.size())
      fEntries.resize(aIndex + 1);
    TEntry& entry = fEntries[aIndex];
    if (entry.Object != &aObject || entry.Serial != aObject.objectSerial()) {
      entry.Object = &aObject;
      entry.Serial = aObject.objectSerial();
      auto* screen = dynamic_cast<TCustomInterf*>(&aObject);
      auto* room = screen ? dynamic_cast<IRoomScreen*>(screen) : nullptr;
      entry.Room = room ? TPushRoom{screen, room} : TPushRoom{};
    }
    return entry.Room;
  }

  const TPushSource fSource;
  std::vector<TEntry> fEntries;
};

TUser* me()
{
  return dynamic_cast<TUser*>(Me);
}

// The optional value aIndex; a null text when the line has none.
QString optionalValue(const QStringList& aValues, qsizetype aIndex)
{
  return aIndex < aValues.size() ? aValues[aIndex] : QString();
}

// The values of a line after its "=": the commands that carry section terms read them whole
// (a "|" inside a term's text value stays in it); the others split at each "|".
QStringList lineValues(QStringView aName, const QString& aText)
{
  if (aText.isEmpty())
    return {};
  if (aName == u"synch" || aName == u"ruc")
    return splitMemberParts(aText);
  return explode(u"|"_s, aText);
}

// The values from aIndex on joined again by "|": a last value that runs to the end of the line
// (a section term does not escape "|" inside its text values); a null text when the line has
// none.
QString restOfLine(const QStringList& aValues, qsizetype aIndex)
{
  return aIndex < aValues.size() ? aValues.mid(aIndex).join(u'|') : QString();
}

// A member of a chat room by key; "*" names none.
TUser* memberByKey(IRoomScreen& aRoom, const QString& aKey)
{
  return aKey == u"*" ? nullptr : aRoom.findUserByName(aKey);
}

} // namespace

// The handlers of the commands: each gets the main screen and a line's values, at least as many
// as its row asks for.
class TMainInterf::TPushLines {
public:
  using THandler = void (*)(TMainInterf&, TPushRooms&, const QStringList&);
  struct TCommand {
    QStringView Name;
    qsizetype MinValues;
    THandler Handler;
    // The command acts on the account, the roster or the main screen: a room control's
    // notifications may not carry it.
    bool Account;
  };

  static const TCommand* find(QStringView aName);
  static void
  runRoomCommand(TMainInterf& aMain, TPushRooms& aRooms, const QString& aName, const QStringList& aValues, bool aLog);

private:
  static void mngr(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    if (const TPushRoom room = aRooms.find(idValue(aValues, 0), TRoomKind::Custom); room.Room)
      room.Room->managerChanged(quint32(intValue(aValues, 1)));
  }
  static void ruc(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    const TPushRoom room = aRooms.find(idValue(aValues, 0), TRoomKind::Custom);
    if (!room.Room)
      return;
    auto user = std::make_unique<TUser>(false);
    user->Unserialize(aValues[1]);
    const QString key = QString::number(user->ID());
    // With three values the third is the public text.
    const bool both = aValues.size() >= 4;
    const QString priv = both ? aValues[2] : QString();
    const QString pub = both ? aValues[3] : optionalValue(aValues, 2);
    room.Room->userConnect(key, std::move(user), priv, pub, true);
  }
  static void rud(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    if (const TPushRoom room = aRooms.find(idValue(aValues, 0), TRoomKind::Custom); room.Room)
      room.Room->userDisconnect(aValues[1]);
  }
  static void synch(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    if (const TPushRoom room = aRooms.find(idValue(aValues, 0), TRoomKind::Custom); room.Room)
      room.Room->roomSynchronize(
          aValues[1], aValues[2], aValues[3], optionalValue(aValues, 4), optionalValue(aValues, 5), false);
  }
  static void gamestart(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    if (const TPushRoom room = aRooms.find(idValue(aValues, 0), TRoomKind::Game); room.Room)
      room.Room->gameStarted(aValues[1], restOfLine(aValues, 2));
  }
  static void txt(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    const TPushRoom room = aRooms.find(idValue(aValues, 0), TRoomKind::Chat);
    if (!room.Room || !room.Room->HasChatPanel())
      return;
    TUser* sender = memberByKey(*room.Room, aValues[1]);
    TUser* addressee = memberByKey(*room.Room, aValues[2]);
    room.Room->addTextMessage(sender, addressee, deBase64(aValues[3]), true);
  }
  static void voice(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    const TPushRoom room = aRooms.find(idValue(aValues, 0), TRoomKind::Chat);
    if (!room.Room || !room.Room->HasChatPanel())
      return;
    const qint32 chunk = intValue(aValues, 4);
    TUser* sender = memberByKey(*room.Room, aValues[1]);
    TUser* addressee = memberByKey(*room.Room, aValues[2]);
    room.Room->addVoiceMessage(sender, addressee, aValues[5], chunk == 0, aValues[3] == u"true", true);
  }
  static void downtime(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    if (const TPushRoom room = aRooms.find(idValue(aValues, 0), TRoomKind::Custom); room.Room)
      room.Room->Downtime(aValues[1]);
  }
  static void ratingchanged(TMainInterf& aMain, TPushRooms& aRooms, const QStringList& aValues);
  static void userratingchanged(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    const quint32 id = idValue(aValues, 1);
    const QString& rating = aValues[2];
    checkRating(rating, 2);
    aRooms.forEachUser(id, [&](TUser& user) {
      user.SetRating(rating);
      user.onRatingChanged(&user);
    });
  }
  static void userrankchanged(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    const quint32 id = idValue(aValues, 1);
    const qint32 rank = intValue(aValues, 2);
    const qint32 growth = aValues.size() > 3 ? intValue(aValues, 3) : 0;
    if (rank < 0 || rank > kHighestRank)
      return;
    const auto apply = [&](TUser& user) {
      if (growth > 0)
        user.SetGrowthRate(quint32(growth));
      user.SetRank(quint16(rank));
    };
    if (TUser* own = me(); own && own->ID() == id)
      apply(*own);
    aRooms.forEachUser(id, apply);
  }
  static void userreschanged(TMainInterf&, TPushRooms& aRooms, const QStringList& aValues)
  {
    const quint32 id = idValue(aValues, 1);
    const QString& resources = aValues[2];
    if (TUser* own = me(); own && own->ID() == id)
      own->SetResources(resources);
    aRooms.forEachUser(id, [&](TUser& user) { user.SetResources(resources); });
  }
  static void capinv(TMainInterf&, TPushRooms&, const QStringList& aValues)
  {
    TUser* own = me();
    const bool invisible = !aValues.isEmpty() && aValues[0] == u"1";
    if (!own || own->Invisible() == invisible)
      return;
    own->SetInvisible(invisible);
    own->InvisibleChanged();
  }
  static void friendlistchanged(TMainInterf& aMain, TPushRooms&, const QStringList& aValues)
  {
    if (!aMain.fNetwork.Exists())
      return;
    if (aValues.isEmpty())
      aMain.fNetwork.ReloadRoster();
    else if (aValues.size() == 1)
      aMain.fNetwork.RemoveFriend(aValues[0]);
    else
      aMain.fNetwork.RenameFriend(aValues[0], aValues[1]);
  }
  static void notification(TMainInterf& aMain, TPushRooms& aRooms, const QStringList& aValues)
  {
    const qint32 count = intValue(aValues, kUnreadCountValue);
    aMain.playSound(kNotificationSound.toString());
    aMain.SetunreadNotifications(quint32(count));
    runRoomCommand(aMain, aRooms, u"notification"_s, aValues, false);
  }
  static void mail(TMainInterf&, TPushRooms&, const QStringList&) {}
  // With fewer than three values the name goes the room path like any other.
  static void change_general_config(TMainInterf& aMain, TPushRooms& aRooms, const QStringList& aValues)
  {
    runRoomCommand(aMain, aRooms, u"change_general_config"_s, aValues, true);
  }

  // ORDER: the handlers above, the account commands last.
  static constexpr TCommand kCommands[] = {
      {u"mngr", 2, &mngr, false},
      {u"ruc", 2, &ruc, false},
      {u"rud", 2, &rud, false},
      {u"synch", 4, &synch, false},
      {u"gamestart", 2, &gamestart, false},
      {u"txt", 4, &txt, false},
      {u"voice", 6, &voice, false},
      {u"downtime", 2, &downtime, false},
      {u"ratingchanged", kRatingChangedValues, &ratingchanged, true},
      {u"userratingchanged", 3, &userratingchanged, true},
      {u"userrankchanged", 3, &userrankchanged, true},
      {u"userreschanged", 3, &userreschanged, true},
      {u"capinv", 0, &capinv, true},
      {u"friendlistchanged", 0, &friendlistchanged, true},
      {u"notification", kUnreadCountValue + 2, &notification, true},
      {u"mail", 0, &mail, true},
      {u"change_general_config", 0, &change_general_config, true},
  };
};

const TMainInterf::TPushLines::TCommand* TMainInterf::TPushLines::find(QStringView aName)
{
  for (const TCommand& command : kCommands)
    if (command.Name == aName)
      return &command;
  return nullptr;
}

// Exactly nine values: #1 server id, #6 the change, #7 Me's new rating, #8 "plus" for a gain.
void TMainInterf::TPushLines::ratingchanged(TMainInterf& aMain, TPushRooms& aRooms, const QStringList& aValues)
{
  if (aValues.size() != kRatingChangedValues)
    return;
  const QString& change = aValues[5];
  const QString& rating = aValues[6];
  const bool gain = aValues[7] == u"plus";
  // 1. The room may take it with its own intercept.
  runRoomCommand(aMain, aRooms, u"ratingchanged"_s, aValues, false);
  // 2. Me's rating.
  checkRating(rating, 6);
  TUser* own = me();
  if (own)
    own->SetRating(rating);
  // 3. The change as the main screen keeps it.
  const QString signedChange = gain ? change : u'-' + change;
  checkRating(signedChange, 5);
  aMain.fRating->fromString(signedChange);
  if (!own)
    return;
  // 4. A gain (a zero with "plus" among them) or a loss; a negative zero says nothing.
  const bool negative = aMain.fRating->Negative();
  if (!negative || !aMain.fRating->Zero()) {
    aMain.playSound((negative ? kRatingLossSound : kRatingGainSound).toString());
    TCustomLang* lang = aMain.Lang();
    aMain.Announcement((negative ? u'-' : u'+') + aMain.fRating->formattedValue(lang, kHighestRatingGroup) + u' '
                           + aMain.LangGet(kAndThatKey.toString()) + u' '
                           + own->Rating().formattedValue(lang, kHighestRatingGroup),
                       kRatingAnnouncementLifetime,
                       false);
  }
  // 5.
  own->onRatingChanged(own);
  // 6. Me as the rooms know it.
  aRooms.forEachUser(own->ID(), [own](TUser& user) {
    user.SetRating(own->Rating());
    user.onRatingChanged(&user);
  });
}

// --- The entries ---

void TMainInterf::ProcessServerPush(const QString& aText)
{
  assertScreenThread();
  dispatchPushes(aText, false);
}

void TMainInterf::ProcessRoomNotifications(const QString& aText)
{
  assertScreenThread();
  dispatchPushes(aText, true);
}

void TMainInterf::dispatchPushes(const QString& aText, bool aRoomsOnly)
{
  TPushRooms rooms(aRoomsOnly ? TPushSource::RoomControl : TPushSource::Service);
  const char16_t* p = reinterpret_cast<const char16_t*>(aText.constData());
  const char16_t* const end = p + aText.size();
  while (p < end) {
    // 1. The line, up to its CR or LF (an empty line between CR LF and others is skipped).
    const char16_t* lineEnd = findLineBreak(p, end);
    const QStringView line(p, lineEnd);
    p = lineEnd < end ? lineEnd + 1 : end;
    const qsizetype equals = line.indexOf(u'=');
    // 2. No "=" or nothing before it: no name, nothing to run.
    if (equals <= 0)
      continue;
    const QString name = line.left(equals).toString();
    try {
      const QStringList values = lineValues(name, line.mid(equals + 1).toString());
      const TPushLines::TCommand* command = TPushLines::find(name);
      if (command && command->Account && aRoomsOnly) {
        writeLog(u"Room notification dropped: "_s + name);
        continue;
      }
      // 3. A command with its values, or a name for a room's intercept.
      if (!command)
        TPushLines::runRoomCommand(*this, rooms, name, values, true);
      else if (values.size() >= command->MinValues)
        command->Handler(*this, rooms, values);
    } catch (const Exception& e) {
      writeLog(u"Bad push line: "_s + name + u": "_s + e.message());
    } catch (const std::exception& e) {
      writeLog(u"Bad push line: "_s + name + u": "_s + QString::fromUtf8(e.what()));
    }
  }
}

void TMainInterf::RunRoomCommand(const QString& aName, const QStringList& aValues, bool aLog)
{
  assertScreenThread();
  // The fall-back of the service's pushes: online rooms only.
  TPushRooms rooms(TPushSource::Service);
  TPushLines::runRoomCommand(*this, rooms, aName, aValues, aLog);
}

void TMainInterf::TPushLines::runRoomCommand(
    TMainInterf& aMain, TPushRooms& aRooms, const QString& aName, const QStringList& aValues, bool aLog)
{
  // 1. The script's own handler of a change of the general settings, or the default beep.
  if (aName == u"change_general_config" && aValues.size() >= kGeneralConfigValues) {
    if (aMain.onGeneralConfigChanged.Assigned())
      aMain.onGeneralConfigChanged({TVariant(aValues[0]), TVariant(aValues[1]), TVariant(aValues[2])});
    else
      systemBeep();
    return;
  }
  // 2.
  if (aName == u"mail" || aValues.isEmpty())
    return;
  // 3. The room of #1.
  const quint32 id = idValue(aValues, 0);
  const TPushRoom room = aRooms.find(id, TRoomKind::Custom);
  if (!room.Room)
    return;
  // 4., 5. Its intercept of that name with #2 to the last, or the log line.
  if (!room.Room->RunNotificationIntercept(aName, aValues.mid(1)) && aLog)
    writeLog(u"Unknown command: "_s + aName + u" for server #"_s + QString::number(id) + u'#' + room.Screen->Id());
}
