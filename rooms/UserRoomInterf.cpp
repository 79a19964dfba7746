// TUserRoomInterf: construction, the unit "user_public", the program's "$1" fills, the start,
// the reply's "u" and member lines, and the members. See UserRoomInterf.h.
#include "rooms/UserRoomInterf.h"

#include "config/ConfigSection.h"
#include "config/MemberLine.h"
#include "net/User.h"
#include "rooms/RoomProgram.h"
#include "rooms/UserRoomConfig.h"
#include "rooms/UserRoomCtrl.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/ListError.h"

using namespace Qt::StringLiterals;

namespace {

// A member line: the key, the user record, then up to two terms.
constexpr qsizetype kMemberLineLeastFields = 2;
constexpr qsizetype kMemberLineAllFields = 4;

} // namespace

// --- Construction ---

TUserRoomInterf::TUserRoomInterf(const TRoomStart& aStart) : TUserRoomInterf(aStart, kKind)
{
  constructRoom(aStart, TVariantDynArray(), -1);
}

TUserRoomInterf::TUserRoomInterf(const TRoomStart& aStart, QStringView aKind) : TCustomRoomInterf(aStart, aKind) {}

TUserRoomInterf::~TUserRoomInterf() = default;

std::unique_ptr<TCustomRoomConfig> TUserRoomInterf::createRoomConfig()
{
  return std::make_unique<TUserRoomConfig>(this, Id());
}

std::unique_ptr<TCustomRoomCtrl> TUserRoomInterf::createRoomControl(TControlRequestMode aMode, quint32 aServerID)
{
  return std::make_unique<TUserRoomCtrl>(this, aMode, Id(), aServerID, Room());
}

std::unique_ptr<TCustomDev> TUserRoomInterf::createRoomDev(const QString& aName)
{
  return std::make_unique<TUserRoomDev>(this, aName);
}

// --- The members ---

TUser* TUserRoomInterf::Users(qint32 aIndex) const
{
  if (!Control())
    EListError::IndexError(aIndex);
  return Control()->getUser(aIndex);
}

qint32 TUserRoomInterf::countUsers() const
{
  return Control() ? Control()->countUsers() : 0;
}

// --- The room program ---

QString TUserRoomInterf::scriptProgram()
{
  QString text = TCustomRoomInterf::scriptProgram();
  FillRoomProgramMarker(text, u"$1", kPublicUnit + u", "_s);
  FillRoomProgramMarker(text,
                        u"$1",
                        u"room.OnPrepareUserPublicParams := @___"_s + kPublicUnit + u';'
                            + QString::fromUtf16(kRoomProgramLineBreak));
  return text;
}

bool TUserRoomInterf::GetUnitSource(const QString& aUnitName, QString& aSource)
{
  if (aUnitName != kPublicUnit || !ProgramTexts())
    return TCustomRoomInterf::GetUnitSource(aUnitName, aSource);
  aSource = RoomUserPublicUnit(*ProgramTexts(), fUserPublicExists);
  return true;
}

void TUserRoomInterf::ClearEvents()
{
  TCustomRoomInterf::ClearEvents();
  if (!fWindowShown)
    fUserPublicExists = false;
}

// --- The start and its reply ---

void TUserRoomInterf::startRoom(TControlRequestMode aMode,
                                const QString& aKind,
                                const QString& aName,
                                quint32 aServerID,
                                const TVariantDynArray& aParams,
                                int aCntGenParams)
{
  // Emptied before the inherited start rather than after it: a development instance that
  // manages the room is answered within the start, and its reply's "u" line must stay.
  fPublicConf.clear();
  TCustomRoomInterf::startRoom(aMode, aKind, aName, aServerID, aParams, aCntGenParams);
}

bool TUserRoomInterf::parseReplyLines(QStringList& aLines, bool aApply)
{
  // 1.
  const bool result = TCustomRoomInterf::parseReplyLines(aLines, aApply);
  // 2.
  for (qsizetype i = 0; i < aLines.size();) {
    const QString& line = aLines[i];
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && QStringView(line).left(eq) == u"u") {
      if (result) {
        fPublicConf = line.mid(eq + 1);
        if (aApply)
          if (TConfigSection* section = User() ? User()->PublicSection() : nullptr)
            section->UnserializeErlang(fPublicConf, false);
      }
    } else if (line.contains(u'#')) {
      memberLine(line, result);
    } else {
      ++i;
      continue;
    }
    aLines.removeAt(i);
  }
  // 3.
  return result;
}

void TUserRoomInterf::memberLine(const QString& aLine, bool aConnect)
{
  if (!aConnect || !Control())
    return;
  // The key and the record hold no "#"; each term is read to its balanced closing brace.
  const QStringList fields = splitMemberParts(aLine, u'#');
  if (fields.size() < kMemberLineLeastFields)
    return;
  auto user = std::make_unique<TUser>(false);
  user->SetRoomScreen(this);
  user->Unserialize(fields[1]);
  QString privateTerm;
  QString publicTerm;
  if (fields.size() >= kMemberLineAllFields) {
    privateTerm = fields[2];
    publicTerm = fields[3];
  } else if (fields.size() == kMemberLineAllFields - 1) {
    publicTerm = fields[2];
  }
  Control()->userConnect(fields[0], std::move(user), privateTerm, publicTerm, false);
}
