// TChatRoomInterf: construction, the room's life (start, finish, Done, Downtime, Clear), the
// local user's invisibility and blocked list, the chat panel and its messages. See
// ChatRoomInterf.h.
#include "rooms/ChatRoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "core/Codecs.h"
#include "net/Request.h"
#include "net/User.h"
#include "rooms/ChatRoomConfig.h"
#include "rooms/ChatRoomControl.h"
#include "screens/dialogs/RoomDev.h"
#include "screens/main/MainInterf.h"

using namespace Qt::StringLiterals;

namespace {

// Ties a chat room's screen to its local user, its control and the chat panel a script may add.
// startRoom hooks the user's visibility and block events and prepares the voice buffer, Done
// enters the members already present, finishRoom ends a recording before the base ends the room,
// and Clear lets go of the panel. sendText hands text to the control, while addTextMessage and
// addVoiceMessage pass messages to the panel. The panel is fetched through ChatPanel() and tested
// for null, since it can be absent or gone.
constexpr QStringView kJoinSound = u"user_connected.ogg";
constexpr QStringView kLeaveSound = u"user_disconnected.ogg";

} // namespace

// --- Construction ---

TChatRoomInterf::TChatRoomInterf(const TRoomStart& aStart) : TChatRoomInterf(aStart, kKind)
{
  constructRoom(aStart, {}, -1);
}

// Leaves constructRoom to the derived kind's own constructor: called from here, its virtual calls
// would still reach this class's versions.
TChatRoomInterf::TChatRoomInterf(const TRoomStart& aStart, QStringView aKind) : TUserRoomInterf(aStart, aKind) {}

TChatRoomInterf::~TChatRoomInterf()
{
  // The room ends while the chat room's own end still runs (a voice message in progress is
  // finished, the recorder freed of this screen's receiver).
  endRoom();
  withdrawBeginVoice();
  // The user's events end with the screen (the user may outlive it in a control's list).
  if (fUser) {
    fUser->InvisibleChangedHandler = nullptr;
    fUser->SetBlockedCallback(nullptr);
  }
}

std::unique_ptr<TCustomRoomConfig> TChatRoomInterf::createRoomConfig()
{
  return std::make_unique<TChatRoomConfig>(this, Id());
}

std::unique_ptr<TCustomRoomCtrl> TChatRoomInterf::createRoomControl(TControlRequestMode aMode, quint32 aServerID)
{
  return std::make_unique<TChatRoomCtrl>(this, aMode, Id(), aServerID, Room());
}

std::unique_ptr<TCustomDev> TChatRoomInterf::createRoomDev(const QString& aName)
{
  return std::make_unique<TChatRoomDev>(this, aName);
}

void TChatRoomInterf::parseRoomName(QString& aName)
{
  // Looked up before the inherited parse, which takes the name by reference and may change it.
  const bool caret = aName.contains(u'^');
  TUserRoomInterf::parseRoomName(aName);
  // A percent sign means that chat starts off: "abc%" sets fDefChat to false and leaves "abc".
  // Just the first sign is removed, so "a%b%" becomes "ab%".
  const qsizetype percent = aName.indexOf(u'%');
  fDefChat = percent < 0;
  if (percent >= 0)
    aName.remove(percent, 1);
  if (!caret)
    fDefInvisible = false;
}

// --- The room's life ---

void TChatRoomInterf::startRoom(TControlRequestMode aMode,
                                const QString& aKind,
                                const QString& aName,
                                quint32 aServerID,
                                const TVariantDynArray& aParams,
                                int aCntGenParams)
{
  TUserRoomInterf::startRoom(aMode, aKind, aName, aServerID, aParams, aCntGenParams);
  // Comes after the inherited start, since bindUserEvents does nothing while fUser is null.
  bindUserEvents();
  fVoiceHold = false;
  fVoiceBuffer = std::make_unique<QBuffer>();
  fVoiceBuffer->open(QIODevice::ReadWrite);
  fVoiceChunk = 0;
  applyVoiceKeys();
}

void TChatRoomInterf::finishRoom()
{
  // A pending start of a recording is withdrawn first, then a running message is finished while
  // its buffer still exists and the base has not yet ended the room.
  withdrawBeginVoice();
  if (fVoiceStarted)
    finishVoiceMessage();
  fVoiceBuffer.reset();
  TUserRoomInterf::finishRoom();
}

void TChatRoomInterf::DestroyScript()
{
  TUserRoomInterf::DestroyScript();
  bindUserEvents();
}

void TChatRoomInterf::bindUserEvents()
{
  if (!fUser)
    return;
  // The handlers capture a live reference instead of this, so an event that fires after the screen
  // is gone finds null and does nothing.
  const TLiveRef<TChatRoomInterf> self(this);
  fUser->InvisibleChangedHandler = [self](TUser& aUser) {
    if (TChatRoomInterf* room = self.get())
      room->invisibleChanged(&aUser);
  };
  fUser->SetBlockedCallback([self](TUser& aSender, quint32 aID, bool aAdded) {
    if (TChatRoomInterf* room = self.get())
      room->onBlockedChanged(&aSender, aID, aAdded);
  });
}

bool TChatRoomInterf::parseReplyLines(QStringList& aLines, bool aApply)
{
  const bool result = TUserRoomInterf::parseReplyLines(aLines, aApply);
  // The inherited parse still sees the "o=" lines; afterwards they leave the caller's list,
  // whatever aApply or the result is.
  aLines.removeIf([](const QString& line) { return line.startsWith(u"o="); });
  return result;
}

void TChatRoomInterf::Done()
{
  // 1.
  if (fRoomState == TRoomState::rsDone)
    return;
  TUserRoomInterf::Done();
  // 2.
  if (IChatPanel* panel = ChatPanel()) {
    if (TMainInterf* main = MainScreen())
      main->playSound(kJoinSound.toString());
    // Notification is off here because the one sound above stands for everybody present; otherwise
    // each entry would play and announce its own.
    if (TCustomRoomCtrl* control = Control())
      for (qint32 i = 0; i < control->countUsers(); ++i)
        panel->addUserConnected(control->getUser(i), false);
    panel->selectFirstItem();
    // The menus were built before the script added its panel: the switch shows now.
    updateChatMenu(true);
    updateManageMenu();
    invisibleChanged(fUser);
    // The panel may have gone with the screen's closing.
    if (IChatPanel* still = ChatPanel(); still && !FocusControl())
      still->setFocus();
  }
  // 3.
  if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
    thread->UpdatePresence();
}

void TChatRoomInterf::Downtime(const QString& aParam)
{
  TUserRoomInterf::Downtime(aParam);
  if (IChatPanel* panel = ChatPanel())
    panel->closeInput();
}

void TChatRoomInterf::Clear()
{
  // The sound depends on the panel, so it must come before the panel is forgotten; a second Clear
  // stays silent. The inherited Clear then runs with ChatPanel() already null.
  if (ChatPanel())
    if (TMainInterf* main = MainScreen())
      main->playSound(kLeaveSound.toString());
  SetChatPanel(nullptr);
  TUserRoomInterf::Clear();
}

// --- Invisibility and blocking ---

void TChatRoomInterf::invisibleChanged(TObject* Sender)
{
  const bool invisible = fUser && fUser->Invisible();
  // 1. The room was entered invisibly and its user became visible.
  if (GetinterfInitialized() && fDefInvisible && fUser && !invisible) {
    Close(false);
    return;
  }
  // 2.
  if (IChatPanel* panel = ChatPanel()) {
    panel->setInvisible(invisible);
    // An invisible user gets the entry on every call, and addInvisibleChanged first removes the
    // former one, so they do not pile up. In an ordinary room Done calls this with both flags
    // false, and no entry appears.
    if ((Sender && invisible != fDefInvisible) || invisible)
      panel->addInvisibleChanged(fUser, true);
  }
  // 3.
  fDefInvisible = invisible;
}

void TChatRoomInterf::onBlockedChanged(TObject* /*Sender*/, quint32 aID, bool aAdded)
{
  IChatPanel* panel = ChatPanel();
  // The ID is looked up among this room's members, so blocking somebody who is not in the room
  // adds no entry.
  TUser* user = panel && Control() ? Control()->findUserByID(aID) : nullptr;
  if (user)
    panel->addBlockedChanged(user, aAdded);
}

// --- The chat panel and the messages ---

IChatPanel* TChatRoomInterf::ChatPanel() const
{
  return fChatPanelObject.object() ? fChatPanel : nullptr;
}

void TChatRoomInterf::SetChatPanel(IChatPanel* p)
{
  fChatPanel = p;
  // The object reference is what tells ChatPanel() whether the raw interface pointer may still be
  // used, so both must change together. A panel that is not a TObject leaves it empty and counts
  // as no panel.
  fChatPanelObject.reset(dynamic_cast<TObject*>(p));
}

bool TChatRoomInterf::sendText(const QString& aText, const QString& aTo)
{
  TCustomRoomCtrl* control = Control();
  // Base64 is the form the request accepts, and it keeps a "|" or line break in the text from
  // splitting the pushed line. Without a control the result is false.
  return control
         && control->sendRequest(
             u"msgtxt"_s, {TVariant(aTo), TVariant(enBase64(aText))}, nullptr, false, nullptr, nullptr, QString());
}

void TChatRoomInterf::addTextMessage(TUser* aSender, TUser* aAddressee, const QString& aText, bool aNotify)
{
  if (IChatPanel* panel = ChatPanel())
    panel->addTextMessage(aSender, aAddressee, aText, aNotify);
}

void TChatRoomInterf::addVoiceMessage(
    TUser* aSender, TUser* aAddressee, const QString& aData, bool aNew, bool aLast, bool aNotify)
{
  if (IChatPanel* panel = ChatPanel())
    panel->addVoiceMessage(aSender, aAddressee, aData, aNew, aLast, aNotify);
}
