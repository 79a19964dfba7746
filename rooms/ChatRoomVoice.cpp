// TChatRoomInterf's voice messages: starting, chunking, sending and ending a message, and the
// hold-to-talk controls of games.send_voice_method (VoiceKeys.h). See ChatRoomInterf.h.
//
// A message: startVoiceMessage -> the recorder's blocks reach voiceBlockRecorded on the main
// thread -> a chunk leaves each time the buffer passes kVoiceChunkBytes -> the message ends
// by release, deactivation, another key, the voice button or the chunk limit, and
// finishVoiceMessage sends the last chunk (or drops a message too short).
#include "rooms/ChatRoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigParam.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/MirvoForm.h"
#include "media/Speech.h"
#include "net/User.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeForm.h"
#include "platform/VirtualKeys.h"
#include "rooms/AudioRecorder.h"
#include "rooms/ChatPanelVoice_p.h"
#include "rooms/RoomControl.h"
#include "rooms/VoiceChunk.h"
#include "rooms/VoiceKeys.h"
#include "screens/main/MainInterf.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kVoiceMethodSetting = u"send_voice_method";
constexpr QStringView kStartSound = u"record_start.ogg";
constexpr QStringView kStopSound = u"record_stop.ogg";
constexpr QStringView kErrorSound = u"error.ogg";
constexpr QStringView kEveryone = u"*";

TAudioRecorder* recorder()
{
  return dynamic_cast<TAudioRecorder*>(GlobalRecorder);
}

// games.send_voice_method, read when needed; 0 (the voice button alone) without settings.
qint32 voiceMethod()
{
  TConfigParam* param = chat_voice::gamesSetting(kVoiceMethodSetting);
  return param ? varToInteger(param->GetValue()) : voice_keys::kButtonOnly;
}

bool isModifier(quint16 aKey)
{
  return aKey == kVkShift || aKey == kVkControl || aKey == kVkMenu;
}

} // namespace

// --- A voice message ---

bool TChatRoomInterf::VoiceRecording() const
{
  const TAudioRecorder* r = recorder();
  return fVoiceStarted && r && r->isRecording();
}

bool TChatRoomInterf::startVoiceMessage(const QString& aTo)
{
  // 1.
  fVoiceChunk = 0;
  fVoiceTo = aTo;
  // 2. The receiver is set once the recorder records for this screen: a refused start (the
  // recording unavailable, or another screen's message running) leaves a running message's
  // receiver alone. The first blocks come through the main loop, after this returns.
  TAudioRecorder* r = recorder();
  bool started = false;
  if (r && fVoiceBuffer) {
    started = r->Start(fVoiceBuffer.get());
    fVoiceStarted = started;
    if (started) {
      const TLiveRef<TChatRoomInterf> self(this);
      r->SetOnBlockRecord([self](TObject* aSender, const char* aBlock, quint32 aLength) {
        if (TChatRoomInterf* room = self.get())
          room->voiceBlockRecorded(aSender, aBlock, aLength);
      });
    }
  }
  // 3.
  if (auto* speech = dynamic_cast<TSpeech*>(GlobalSpeech))
    speech->Stop();
  if (TMainInterf* main = MainScreen())
    main->playSound((started ? kStartSound : kErrorSound).toString());
  return started;
}

void TChatRoomInterf::voiceBlockRecorded(TObject* /*Sender*/, const char* aBlock, quint32 aLength)
{
  if (!fVoiceBuffer)
    return;
  if (aLength > 0) {
    fVoiceBuffer->seek(fVoiceBuffer->size());
    fVoiceBuffer->write(aBlock, qint64(aLength));
  }
  if (fVoiceBuffer->size() <= kVoiceChunkBytes)
    return;
  if (fVoiceChunk <= kVoiceLastChunk) {
    sendVoiceChunk(false);
    ++fVoiceChunk;
    return;
  }
  // The chunk limit: the message ends with what the buffer holds; blocks still queued no
  // longer reach it. The combination, still held, starts nothing until it is released.
  if (TAudioRecorder* r = recorder())
    r->SetOnBlockRecord(nullptr);
  stopVoice();
  fVoiceHold = true;
}

void TChatRoomInterf::sendVoiceChunk(bool aLast)
{
  if (!fVoiceBuffer)
    return;
  // 1.
  const QString audio = encodeVoiceChunk(*fVoiceBuffer);
  fVoiceBuffer->buffer().clear();
  fVoiceBuffer->seek(0);
  // 2.
  TCustomRoomCtrl* control = Control();
  if (control)
    control->sendRequest(u"msgvc"_s,
                         {TVariant(fVoiceTo), TVariant(aLast), TVariant(qint64(fVoiceChunk)), TVariant(audio)},
                         nullptr,
                         false,
                         nullptr,
                         nullptr,
                         QString());
  // 3.
  if (IChatPanel* panel = ChatPanel()) {
    TUser* to = control && fVoiceTo != kEveryone ? control->findUserByName(fVoiceTo) : nullptr;
    panel->addVoiceMessage(fUser, to, audio, fVoiceChunk == 0, aLast, true);
  }
}

bool TChatRoomInterf::finishVoiceMessage()
{
  TAudioRecorder* r = recorder();
  // 1. Only this screen's recording (another room's message is not this one's to end).
  const bool stopped = fVoiceStarted && r && r->Stop(fVoiceBuffer.get());
  // 2.
  if (fVoiceBuffer && (fVoiceChunk > 0 || fVoiceBuffer->size() >= kVoiceShortestBytes)) {
    if (r)
      r->RecordSynch();
    sendVoiceChunk(true);
    if (TMainInterf* main = MainScreen())
      main->playSound(kStopSound.toString());
  } else {
    // Dropped: its late blocks do not reach the next message.
    if (r)
      r->discardQueue();
    if (fVoiceBuffer) {
      fVoiceBuffer->buffer().clear();
      fVoiceBuffer->seek(0);
    }
    if (TMainInterf* main = MainScreen())
      main->playSound(kErrorSound.toString());
  }
  // 3.
  if (r)
    r->SetOnBlockRecord(nullptr);
  fVoiceHold = false;
  fVoiceStarted = false;
  return stopped;
}

void TChatRoomInterf::stopVoice()
{
  withdrawBeginVoice();
  if (IChatPanel* panel = ChatPanel())
    panel->stopVoiceRecording();
  fVoiceHold = false;
}

bool TChatRoomInterf::deactivateVoice()
{
  if (!ChatPanel())
    return false;
  stopVoice();
  return true;
}

void TChatRoomInterf::beginVoice()
{
  // A combination held this long is the user's gesture, no Alt pressed alone: its release
  // leaves the window's menu bar alone.
  if (TMirvoForm* form = ScreenForm())
    form->NativeForm().claimHeldAlt();
  if (fUser && fUser->Invisible())
    return;
  if (IChatPanel* panel = ChatPanel())
    fVoiceHold = panel->startVoiceRecording();
  fStatusBarLeftDown = false;
}

void TChatRoomInterf::postBeginVoice()
{
  const TLiveRef<TChatRoomInterf> self(this);
  TGuiPlatform::installed()->mainLoop().postDelayed(&fBeginVoiceToken, voice_keys::kDelayedStartMs, [self] {
    if (TChatRoomInterf* room = self.get())
      room->beginVoice();
  });
}

void TChatRoomInterf::withdrawBeginVoice()
{
  if (TGuiPlatform* platform = TGuiPlatform::installed())
    platform->mainLoop().removePosted(&fBeginVoiceToken);
}

// --- The hold-to-talk controls ---

void TChatRoomInterf::applyVoiceKeys()
{
  TMirvoForm* form = ScreenForm();
  if (!form)
    return;
  TNativeForm::TFormEvents& events = form->NativeForm().formEvents();
  const qint32 method = voiceMethod();
  if (method < voice_keys::kFirstCombination || method > voice_keys::kLastCombination) {
    events.onKeyDown = nullptr;
    events.onKeyUp = nullptr;
    return;
  }
  const TLiveRef<TChatRoomInterf> self(this);
  events.onKeyDown = [self](quint16& aKey, TShiftState aShift) {
    if (TChatRoomInterf* room = self.get())
      room->KeyDown(aKey, aShift);
  };
  events.onKeyUp = [self](quint16& aKey, TShiftState aShift) {
    if (TChatRoomInterf* room = self.get())
      room->KeyUp(aKey, aShift);
  };
}

void TChatRoomInterf::KeyDown(quint16& aKey, quint16 /*aShift*/)
{
  // 1.
  if (aKey == kVkReturn || aKey == kVkSpace)
    return;
  // 2. A recording of the voice button ends at any key.
  if (VoiceRecording() && !fVoiceHold) {
    stopVoice();
    return;
  }
  // 3.
  IChatPanel* panel = ChatPanel();
  if (!panel) {
    stopVoice();
    return;
  }
  // 4.
  const bool wasHeld = fVoiceHold;
  const qint32 method = voiceMethod();
  TGuiPlatform* platform = TGuiPlatform::installed();
  fVoiceHold = isModifier(aKey) && platform
               && voice_keys::combinationDown(method, voice_keys::sidesDown(platform->modifierKeys()));
  // 5.
  if (fVoiceHold) {
    if (!panel->chatActive())
      return;
    if (!wasHeld && fStatusBarLeftDown) {
      if (method <= voice_keys::kLastSingleKind)
        postBeginVoice();
      else
        beginVoice();
    }
    fStatusBarLeftDown = false;
    aKey = 0;
    return;
  }
  // 6.
  if (VoiceRecording())
    stopVoice();
}

void TChatRoomInterf::KeyUp(quint16& aKey, quint16 /*aShift*/)
{
  if (aKey == kVkReturn || aKey == kVkSpace)
    return;
  if (fVoiceHold && VoiceRecording())
    aKey = 0;
  stopVoice();
  fStatusBarLeftDown = true;
}

void TChatRoomInterf::StatusBarMouseDown(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y)
{
  IChatPanel* panel = ChatPanel();
  // Another button, or no voice on the status bar: the room's handling (which clears the
  // re-arm flag for another button).
  if (!panel || Button != TMouseButton::mbLeft || voiceMethod() != voice_keys::kStatusBar || !panel->chatActive()) {
    TUserRoomInterf::StatusBarMouseDown(Sender, Button, Shift, X, Y);
    return;
  }
  fStatusBarLeftDown = true;
  if (!fVoiceHold)
    postBeginVoice();
  fVoiceHold = true;
}

void TChatRoomInterf::StatusBarMouseUp(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y)
{
  withdrawBeginVoice();
  if (fVoiceHold && VoiceRecording()) {
    stopVoice();
    return;
  }
  if (fVoiceHold)
    stopVoice();
  TUserRoomInterf::StatusBarMouseUp(Sender, Button, Shift, X, Y);
}
