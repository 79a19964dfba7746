// A start on a machine without a sound device, as the OpenAL audio library meets it with its
// messages routed (SoundLibraryLog.h): its CMake entry lets OpenAL Soft try ALSA alone, on a
// card that does not exist (ALSA_CARD), so that every machine fails the same way. Nothing
// reaches the terminal; the libraries' own messages are in the log, and one line says which
// device did not open and why, in the library's words rather than its error code.
#include "platform/qt/audio/SoundLibraryLog.h"
#include "core/Log.h"
#include "platform/qt/audio/OpenALAudio.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/mman.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What the process writes on its standard error while it lives.
class TCapturedStderr {
public:
  TCapturedStderr() : fFile(::memfd_create("stderr", MFD_CLOEXEC)), fSaved(::dup(STDERR_FILENO))
  {
    std::fflush(stderr);
    ::dup2(fFile, STDERR_FILENO);
  }
  ~TCapturedStderr()
  {
    std::fflush(stderr);
    ::dup2(fSaved, STDERR_FILENO);
    ::close(fSaved);
    ::close(fFile);
  }
  QByteArray text() const
  {
    std::fflush(stderr);
    QByteArray read(64 * 1024, Qt::Uninitialized);
    const ssize_t got = ::pread(fFile, read.data(), size_t(read.size()), 0);
    read.truncate(got > 0 ? qsizetype(got) : 0);
    return read;
  }

private:
  int fFile;
  int fSaved;
};

} // namespace

TEST(SoundLibraryLog, ADeviceThatDoesNotOpenSaysWhyInTheLogAndNothingOnTheTerminal)
{
  QTemporaryDir logs;
  ASSERT_TRUE(logs.isValid());
  setLogFolder(logs.path());
  routeSoundLibraryMessages();
  QByteArray terminal;
  {
    const TCapturedStderr captured;
    TOpenALAudio audio(createSystemAlDevices());
    audio.playbackDevices();
    EXPECT_FALSE(audio.openOutput(-1));
    EXPECT_FALSE(audio.openCapture(-1));
    terminal = captured.text();
  }
  setLogFolder(QString());

  EXPECT_TRUE(terminal.isEmpty()) << terminal.toStdString();
  QFile file(logs.path() + u"/vynd.log"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(file.readAll());
  // The libraries' own words...
  EXPECT_TRUE(log.contains(u"ALSA lib "_s)) << log.toStdString();
  EXPECT_TRUE(log.contains(u"AL lib: (EE) "_s)) << log.toStdString();
  // ... and one line on the device, naming the cause.
  const QStringList failures = log.split(u"\r\n"_s).filter(u"cannot be opened"_s);
  ASSERT_EQ(failures.size(), 1) << log.toStdString();
  EXPECT_TRUE(failures[0].contains(u"The audio device (default) cannot be opened (")) << failures[0].toStdString();
  EXPECT_TRUE(failures[0].contains(u"Could not open playback device 'default'")) << failures[0].toStdString();
  EXPECT_FALSE(failures[0].contains(u"Out of Memory")) << failures[0].toStdString();
  EXPECT_EQ(failures[0].contains(u"no sound card: "_s), !systemHasSoundCard()) << failures[0].toStdString();
}

TEST(SoundLibraryLog, TheLastErrorLineGivesTheCause)
{
  const QStringList said = {u"ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default"_s,
                            u"AL lib: (EE) ALCplaybackAlsa_open: Could not open playback device 'default': gone"_s,
                            u"AL lib: (WW) something else"_s};
  EXPECT_EQ(lastSoundLibraryError(said), u"Could not open playback device 'default': gone"_s);
  EXPECT_EQ(lastSoundLibraryError({u"ALSA lib x"_s}), QString());
}
