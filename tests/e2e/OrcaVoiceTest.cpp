// A voice message of a blind user, read by Orca, in English and in Russian: the development
// chat lobby opened from the fixture dialog "rooms" and confirmed on its settings panel, with
// right Alt as the hold-to-talk key. Holding right Alt for about a second and a half records
// and sends a message; the key itself makes the program say nothing, and its release leaves
// the window's menu bar alone. Moving onto the history's new row, Orca reads its caption once.
//
// The program's sound goes through a PulseAudio daemon the test starts: a null sink, and as the
// recording device a pipe source that the test feeds with a 440 Hz tone at the pace it plays,
// never waiting on the FIFO (what does not fit while nothing records is dropped).
#include "OrcaRoomProgram.h"
#include "tests/PulseAudioPeer.h"
#include "tests/rooms/voice/RecorderFixture.h"

#include <QRegularExpression>

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

using namespace orca_e2e;

namespace {

// games.send_voice_method: right Alt alone.
constexpr char kRightAltMethod[] = "1";
// The right Alt key's keycode (<RALT>) in the evdev keycodes of the desktop's X server: given
// the keysym Alt_R, xdotool would press left Alt with it (Alt_R's modifier through its first
// keycode), which is the combination of both Alts.
constexpr char kRightAltKeycode[] = "108";
// How long the user holds the key: past the 200 ms before a recording starts, and long enough
// for a message over the shortest one sent (10000 bytes, about 0.3 s).
constexpr std::chrono::milliseconds kHoldTime{1500};
constexpr double kToneHz = 440;
// The feeder offers the tone in slices of this length, at the pace it plays: 1600 bytes, a
// whole number of the tone's periods, each written whole or dropped.
constexpr std::chrono::milliseconds kFeedSlice{50};

class OrcaVoice : public OrcaRoomProgram {
protected:
  void SetUp() override
  {
    OrcaRoomProgram::SetUp();
    if (HasFatalFailure())
      return;
    fPulse = std::make_unique<testpeers::TPulseAudioPeer>();
    ASSERT_TRUE(fPulse->listening()) << "pulseaudio does not start (tools/deps.sh installs it)";
    fEnvironment.insert(u"ALSOFT_DRIVERS"_s, u"pulse"_s);
    fEnvironment.insert(u"PULSE_SERVER"_s, fPulse->serverAddress());
    fEnvironment.insert(u"PULSE_CLIENTCONFIG"_s, fPulse->clientConfig());
    // The first start's settings with right Alt as the voice key.
    const qint32 language = fTexts->IndexOf(fCode);
    ASSERT_TRUE(writeUserSettings(
        fTemp.path() + u"/data"_s,
        firstStartSettings("language=" + QByteArray::number(language) + "\r\n", room_fixtures::fixtureDevFolder())
            + "\r\n[games]\r\nsend_voice_method=" + kRightAltMethod + "\r\n"));
    fFeeder = std::jthread([this](const std::stop_token& stop) { feed(stop); });
  }
  void TearDown() override
  {
    // The program and its desktop first, then the tone and the sound server.
    OrcaRoomProgram::TearDown();
    fFeeder.request_stop();
    if (fFeeder.joinable())
      fFeeder.join();
    fPulse.reset();
  }

  // The words of the program's text `key` in the row's language that hold no choice of
  // grammatical form: what follows the last "[…|…]" group of the shipped language file's line
  // ("отправил[|а|о|и|и|и] голосовое сообщение" gives "голосовое сообщение").
  QString formFree(const QString& key) const
  {
    QFile file(QStringLiteral(VYND_SOURCE_DIR "/content/lang/LANG_") + fCode.toUpper());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString prefix = key + u'=';
    for (const QString& line : decodeTextFile(file.readAll()).split(u'\n'))
      if (line.startsWith(prefix))
        return line.mid(prefix.size()).section(QRegularExpression(u"\\[[^\\]]*\\]"_s), -1).trimmed();
    ADD_FAILURE() << "no text " << key.toStdString();
    return key;
  }

  std::unique_ptr<testpeers::TPulseAudioPeer> fPulse;
  std::jthread fFeeder;

private:
  // The feeder thread: a slice of the tone each kFeedSlice until it is asked to stop, which
  // wakes it at once.
  void feed(const std::stop_token& stop)
  {
    const QByteArray slice = recorder_test::tonePcm(kToneHz, std::chrono::duration<double>(kFeedSlice).count());
    std::mutex lock;
    std::condition_variable_any woken;
    std::unique_lock held(lock);
    auto next = std::chrono::steady_clock::now();
    while (!stop.stop_requested() && fPulse->offer(slice)) {
      next += kFeedSlice;
      woken.wait_until(held, stop, next, [] { return false; });
    }
  }
};

TEST_P(OrcaVoice, RightAltHeldSendsAVoiceMessageReadOnItsRow)
{
  ASSERT_NO_FATAL_FAILURE(enterTheChatLobby());
  // Right Alt held records while it is down and sends the message as it is released; the
  // program says nothing (its own message is not announced), and the focus stays on the
  // history, out of the menu bar.
  ASSERT_TRUE(fScenario->hold(u"Alt_R"_s, kRightAltKeycode, kHoldTime));
  // The message is the history's new last row, read by its caption as the user moves there:
  // the user's own message, "You sent a voice message".
  ASSERT_TRUE(fScenario->press(u"End"_s, u"orca"_s, text("personal_pronoun") + u' '));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, formFree(u"_app_user_voice_message"_s)));
  checkTranscript(u"voice"_s, {}, false, chatLobbyUnsteadyLines());
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaVoice, ::testing::Values("en", "ru"), languageRowName);

} // namespace
