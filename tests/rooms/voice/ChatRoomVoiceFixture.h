// The chat room's voice messages on the virtual clock: the voice room (data/dev/rcha/talk, the
// chat lobby whose script also takes every shortcut it is asked about) in a chat room's window
// of its own, with the real chat panel, the program's recorder over the headless backend's fake
// capture source, a control that writes down every "msgvc" it serves, and keys held with their
// sides as the platform reports them.
#pragma once

#include "core/Codecs.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/MirvoForm.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessCapture.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/AudioRecorder.h"
#include "rooms/ChatRoomControl.h"
#include "rooms/VoiceKeys.h"
#include "scripter/ClassBuilder.h"
#include "tests/rooms/ChatPanelActionFixture.h"

#include <QBuffer>

#include <chrono>
#include <thread>

namespace room_test {

// One "msgvc" as the serving control received it.
struct TSentChunk {
  QString To;
  bool Last = false;
  quint32 Number = 0;
  QString Audio;
};

// The chat control that writes down the voice chunks it serves.
class TChunkRecordingCtrl : public TChatRoomCtrl {
public:
  using TChatRoomCtrl::TChatRoomCtrl;
  // Scripts see it as the chat control it is.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TChunkRecordingCtrl>(u"TChunkRecordingCtrl"_s, u"tests"_s, &TChatRoomCtrl::ScriptClassInfo())
            .Build());
    return filed.Info;
  }
  QString requestProcessing(const QString& aLang,
                            const QString& aName,
                            const TVariantDynArray& aParams,
                            const QString& aUser) override
  {
    if (aName == u"msgvc" && aParams.size() >= 4)
      Sent.push_back(
          {varToStr(aParams[0]), varToBoolean(aParams[1]), quint32(varToInteger(aParams[2])), varToStr(aParams[3])});
    return TChatRoomCtrl::requestProcessing(aLang, aName, aParams, aUser);
  }
  std::vector<TSentChunk> Sent;
};

// The chat room screen over that control.
class TVoiceRoom : public TChatRoomInterf {
public:
  explicit TVoiceRoom(const TRoomStart& aStart) : TChatRoomInterf(aStart, kKind) { constructRoom(aStart, {}, -1); }
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TVoiceRoom>(u"TVoiceRoom"_s, u"tests"_s, &TChatRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }
  std::vector<TSentChunk>& Sent() { return static_cast<TChunkRecordingCtrl*>(Control())->Sent; }

protected:
  std::unique_ptr<TCustomRoomCtrl> createRoomControl(TControlRequestMode aMode, quint32 aServerID) override
  {
    return std::make_unique<TChunkRecordingCtrl>(this, aMode, Id(), aServerID, Room());
  }
};

// The fixture's voice: 16-bit samples that differ from block to block, so that every chunk's
// bytes tell where in the recording they come from.
inline QByteArray voiceFixture(qsizetype aBytes)
{
  QByteArray pcm(aBytes, Qt::Uninitialized);
  for (qsizetype i = 0; i < aBytes; ++i)
    pcm[i] = char((i * 7919 + i / 2000 * 131) & 0xFF);
  return pcm;
}

// The chunks' audio decoded and joined.
inline QByteArray decodedChunks(const std::vector<TSentChunk>& aChunks, size_t aFrom = 0)
{
  QByteArray bytes;
  QBuffer stream(&bytes);
  stream.open(QIODevice::WriteOnly);
  for (size_t i = aFrom; i < aChunks.size(); ++i)
    decompressToStream(aChunks[i].Audio, stream);
  return bytes;
}

class ChatRoomVoiceFixture : public ChatPanelActionFixture {
protected:
  // The fake microphone's blocks.
  static constexpr qsizetype kBlockBytes = 2000;
  // Blocks that fill a message just past its shortest size, and one chunk.
  static constexpr int kShortestBlocks = int(TChatRoomInterf::kVoiceShortestBytes / kBlockBytes);
  static constexpr int kChunkBlocks = int(TChatRoomInterf::kVoiceChunkBytes / kBlockBytes) + 1;
  // The recorder's capture period in the tests (real time, the capture thread's).
  static constexpr int kCapturePeriodMs = 2;
  static constexpr int kWaitMs = 10000;

  void SetUp() override
  {
    ChatPanelActionFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TVoiceRoom::ScriptClassInfo());
      GetScriptGlobal()->RegisterClass(TChunkRecordingCtrl::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    Fixture = voiceFixture(kBlockBytes * 400);
    source().setFixture(Fixture, kBlockBytes);
    source().setPace(TCapturePace::Gated);
    fRecorder = std::make_unique<TAudioRecorder>(loop(), kCapturePeriodMs);
    GlobalRecorder = fRecorder.get();
  }
  void TearDown() override
  {
    closeAll();
    GlobalRecorder = nullptr;
    fRecorder.reset();
    ChatPanelActionFixture::TearDown();
  }

  THeadlessCaptureSource& source() { return fPlatform->audioRecorder().captureSource(); }
  // The microphone hands over aBlocks more blocks; the capture thread has queued them and the
  // main loop delivered them.
  void capture(int aBlocks)
  {
    const int target = source().blocksRead() + aBlocks;
    source().release(aBlocks);
    ASSERT_TRUE(source().waitBlocksRead(target, kWaitMs));
    // The capture thread queues each block and posts its delivery just after reading it.
    for (int i = 0; i < kWaitMs && fRecorder->QueuedBlocks() < aBlocks; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(fRecorder->QueuedBlocks(), aBlocks);
    drain();
  }

  // The voice room at Done in a chat room's window, with the voice method aMethod; the window
  // is the active one.
  TVoiceRoom* talk(qint32 aMethod)
  {
    setSetting(u"games"_s, u"send_voice_method"_s, TVariant(aMethod));
    auto* form = new TChatRoomForm();
    TRoomStart start;
    start.Mode = TControlRequestMode::crmInternet;
    start.Name = u"@talk"_s;
    start.Form = form;
    start.Container = &form->NativeWindow();
    auto* room = new TVoiceRoom(start);
    const TLiveRef<TVoiceRoom> alive(room);
    drain();
    if (!alive.get()) {
      ADD_FAILURE() << screen_fakes::trace().join(u'\n').toStdString();
      return nullptr;
    }
    confirmSettings(*room);
    settle();
    fRoom = room;
    fPanel = chatPanel(*room);
    EXPECT_NE(fPanel, nullptr);
    window().activateByUser();
    screen_fakes::trace().clear();
    return room;
  }
  THeadlessForm& window() const { return static_cast<THeadlessForm&>(fRoom->ScreenForm()->NativeForm()); }
  // The control keys go to: the history, which has the focus.
  THeadlessNativeControl& keys() const { return native(*fPanel->History()); }

  // A letter typed and released: every key release arms the voice keys again.
  void tap(quint16 aKey) { keys().pressKey(aKey); }
  void hold(std::initializer_list<TModifierSide> aSides)
  {
    for (TModifierSide side : aSides)
      keys().sideKeyDown(side);
  }
  void release(std::initializer_list<TModifierSide> aSides)
  {
    for (TModifierSide side : aSides)
      keys().sideKeyUp(side);
  }
  void wait(qint64 aMs)
  {
    loop().advance(aMs);
    drain();
  }
  bool recording() const { return fRoom->VoiceRecording(); }

  QByteArray Fixture;
  std::unique_ptr<TAudioRecorder> fRecorder;
  TVoiceRoom* fRoom = nullptr;
  TChatPanel* fPanel = nullptr;
};

} // namespace room_test
