// Fuzz target of a served chat room: each input line is either a chat request, its fields
// separated by tabs ("msgtxt" or "msgvc", the requester's key, then the parameters as texts),
// answered by the room's control, or a reply line (member lines with "#", terms, "u=", "err:"),
// handed with the lines around it to the room screen's parseReplyLines as a synchronisation's
// trusted reply. The room is the development chat lobby (tests/rooms/data/dev/rcha/lobby),
// served here and taken to Done for each input; its own member's key is "1". Nothing may
// escape either entry, and after every input each queued notification line is whole: no LF
// anywhere, each line starts with its name, and a "txt" or "voice" line has exactly its
// fields, so no text of a member forged a line.
#include "net/NetScripts.h"
#include "rooms/ChatRoomControl.h"
#include "rooms/ChatRoomInterf.h"
#include "rooms/RoomForms.h"
#include "rooms/RoomScripts.h"
#include "rooms/UserRoomInterf.h"
#include "scripter/ScriptParser.h"
#include "tests/CopyTree.h"
#include "tests/screens/main/MainScreenDesktop.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Texts longer than this reach no new code, and only slow every run down.
constexpr size_t kMaxInput = 16 * 1024;
// Lines per input: enough for members to join and then talk.
constexpr qsizetype kMaxLines = 32;
constexpr quint32 kMeId = 5;

void require(bool condition, const char* what)
{
  if (!condition) {
    std::fprintf(stderr, "fuzz_room_reply: %s\n", what);
    std::abort();
  }
}

// The main screen with Me and the development tree, made once; the lobby is opened for each
// input and closed after it, so that what one input did to its members does not pile up.
struct TScene {
  screen_fakes::TMainScreenDesktop Desktop{kMeId};

  TScene()
  {
    RegisterNetScripts(GetScriptGlobal());
    RegisterRoomScripts(GetScriptGlobal());
    Dirs.Dev = Desktop.Root.filePath(u"dev"_s);
    require(copyFileTree(QStringLiteral(VYND_TEST_DATA "/dev"), Dirs.Dev), "cannot copy the dev tree");
  }
  void drain() { Desktop.Platform.mainLoop().drain(); }
  // The managing instance of the lobby, served here, through its settings panel to Done.
  TChatRoomInterf* openLobby()
  {
    // Each development instance takes the next local number as its own member's key: counted
    // from 0 for each input, the lobby's own member is "1" in every input.
    TCustomRoomInterf::LocalRoomCounter() = 0;
    auto* form = new TCustomRoomForm();
    TRoomStart start;
    start.Mode = TControlRequestMode::crmInternet;
    start.Name = u"@lobby"_s;
    start.Form = form;
    start.Container = &form->NativeWindow();
    auto* room = new TChatRoomInterf(start);
    drain();
    require(room->roomState() == TRoomState::rsPrepare, "the lobby did not reach its settings panel");
    room->confirmPreparation(room);
    drain();
    require(room->roomState() == TRoomState::rsDone && room->Control() && room->Control()->isServer(),
            "the lobby is not served and done");
    return room;
  }
};

TScene& scene()
{
  static TScene* instance = new TScene(); // lives for the whole run
  return *instance;
}

// The queued lines are whole (see the head of the file).
void checkNotifications(const QString& aQueue)
{
  require(!aQueue.contains(u'\n'), "a notification holds LF");
  for (const QString& line : aQueue.split(u'\r', Qt::SkipEmptyParts)) {
    const qsizetype eq = line.indexOf(u'=');
    const QStringView name = QStringView(line).left(eq < 0 ? line.size() : eq);
    require(!name.isEmpty(), "a notification line has no name");
    for (const QChar c : name)
      require(c.isLetterOrNumber() || c == u'_', "a notification line starts with no name");
    if (name == u"txt")
      require(line.count(u'|') == 3, "a txt line has other fields");
    else if (name == u"voice")
      require(line.count(u'|') == 5, "a voice line has other fields");
  }
}

void chatRequest(TCustomRoomCtrl& aControl, const QStringList& aFields)
{
  TVariantDynArray params;
  for (qsizetype i = 2; i < aFields.size(); ++i)
    params.append(TVariant(aFields[i]));
  const QString user = aFields.size() > 1 ? aFields[1] : QString();
  try {
    aControl.requestProcessing(u"en"_s, aFields[0], params, user);
  } catch (...) {
    require(false, "an exception escaped requestProcessing");
  }
}

void replyLines(TChatRoomInterf& aRoom, QStringList& aLines)
{
  if (aLines.isEmpty())
    return;
  TCustomRoomConfig& room = *aRoom.Room();
  room.setApplyMode(2);
  try {
    aRoom.parseReplyLines(aLines, true);
  } catch (...) {
    require(false, "an exception escaped parseReplyLines");
  }
  room.setApplyMode(0);
  aLines.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0 || size > kMaxInput)
    return 0;
  TScene& s = scene();
  TChatRoomInterf* room = s.openLobby();
  TCustomRoomCtrl& control = *room->Control();
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QStringList reply;
  qsizetype count = 0;
  for (const QString& line : text.split(u'\n')) {
    if (++count > kMaxLines)
      break;
    const QStringList fields = line.split(u'\t');
    if (fields.size() >= 2 && (fields[0] == u"msgtxt" || fields[0] == u"msgvc")) {
      // The reply lines before the request are parsed first, as they came.
      replyLines(*room, reply);
      chatRequest(control, fields);
    } else {
      reply.append(line);
    }
  }
  replyLines(*room, reply);
  checkNotifications(control.PendingNotifications());
  room->Close(true);
  s.drain();
  return 0;
}
