// The audio library on a system whose sound libraries cannot be opened: its CMake entry puts a
// folder first in the loader's path (LD_LIBRARY_PATH) whose files, named as OpenAL Soft,
// libsndfile and the stream decoders' libraries, are no libraries. The program opens them on
// first use, so it starts all the same; then no device opens, the log says which library could
// not be opened and why, once, and which device did not open, and every sound stays silent.
#include "core/Log.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "platform/qt/audio/SoundFileDecoder.h"
#include "tests/TestRowName.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kStandIns = u"missing-sound-libraries";

// A sound every decoder of a present libsndfile reads: 16-bit mono PCM at 8000 Hz, 8 frames.
QByteArray shortWav()
{
  constexpr quint32 kDataBytes = 16;
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + kDataBytes);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
  out.writeRawData("data", 4);
  out << kDataBytes;
  for (quint32 i = 0; i < kDataBytes / 2; ++i)
    out << qint16(i * 1000);
  return bytes;
}

class TBytesSource : public TAudioByteSource {
public:
  explicit TBytesSource(QByteArray bytes) : fBytes(std::move(bytes)) {}
  qsizetype read(char* into, qsizetype max) override
  {
    const qsizetype n = std::min(max, fBytes.size() - fAt);
    std::memcpy(into, fBytes.constData() + fAt, size_t(n));
    fAt += n;
    return n;
  }

private:
  QByteArray fBytes;
  qsizetype fAt = 0;
};

// One log for the whole program: each library is opened once, by whichever test comes first.
class AudioLibrariesMissing : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    fLogs = new QTemporaryDir;
    setLogFolder(fLogs->path());
  }
  static void TearDownTestSuite()
  {
    setLogFolder(QString());
    delete fLogs;
    fLogs = nullptr;
  }
  void SetUp() override
  {
    ASSERT_TRUE(qEnvironmentVariable("LD_LIBRARY_PATH").contains(kStandIns))
        << "run by CTest, which puts the stand-ins first in the loader's path";
  }
  static QString log()
  {
    QFile file(fLogs->filePath(u"vynd.log"_s));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  static inline QTemporaryDir* fLogs = nullptr;
};

TEST_F(AudioLibrariesMissing, NoSystemDeviceOpensAndTheLogSaysWhy)
{
  const qsizetype before = log().size();
  TOpenALAudio audio(createSystemAlDevices());
  EXPECT_TRUE(audio.playbackDevices().isEmpty());
  EXPECT_TRUE(audio.captureDevices().isEmpty());
  EXPECT_FALSE(audio.openOutput(-1));
  EXPECT_FALSE(audio.outputOpen());
  EXPECT_FALSE(audio.openCapture(-1));
  EXPECT_FALSE(audio.startCapture(16000, 1));
  QString error;
  EXPECT_EQ(audio.loadSample(shortWav(), false, error), nullptr);
  EXPECT_EQ(audio.createPushStream(8000, 1), nullptr);

  const QString said = log();
  // The loader's reason, once in the run, however many functions were called...
  EXPECT_EQ(said.count(u"libopenal.so.1 could not be opened: "_s), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(kStandIns)) << said.toStdString();
  // ... and one line on the device this test could not open, naming the library.
  const QStringList failures = said.mid(before).split(u"\r\n"_s).filter(u"The audio device"_s);
  ASSERT_EQ(failures.size(), 1) << said.toStdString();
  EXPECT_TRUE(failures[0].contains(u"The audio device (default) cannot be opened ("_s)) << failures[0].toStdString();
  EXPECT_TRUE(failures[0].contains(u"the OpenAL library (libopenal.so.1) could not be opened); sounds stay silent"_s))
      << failures[0].toStdString();
}

TEST_F(AudioLibrariesMissing, NoSoundDeviceDoesNotOpenAndRendersSilence)
{
  TOpenALAudio audio(createLoopbackAlDevices());
  EXPECT_FALSE(audio.openOutput(0));
  EXPECT_FALSE(audio.openOutput(-1));
  const std::vector<float> out = audio.render(1024);
  ASSERT_EQ(out.size(), 2048u);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float sample) { return sample == 0.0f; }));
}

TEST_F(AudioLibrariesMissing, SoundFilesAreNotDecodedAndTheErrorNamesTheLibrary)
{
  QString error;
  EXPECT_FALSE(decodeSoundFile(shortWav(), error));
  EXPECT_EQ(error, u"the sound file library (libsndfile.so.1) could not be opened"_s);
  const QString said = log();
  EXPECT_EQ(said.count(u"libsndfile.so.1 could not be opened: "_s), 1) << said.toStdString();
}

// Streams: a format whose library is missing gets no decoder (and nothing crashes on the way);
// WAV streams are read by the program itself and still play.
struct TStreamRow {
  const char* Name;
  QByteArray Head;
  bool Decoded;
};

const TStreamRow kStreamRows[] = {
    {"OggVorbis", QByteArray("OggS").append(60, '\0'), false},
    {"Flac", QByteArray("fLaC").append(60, '\0'), false},
    {"Mp3WithTag", QByteArray("ID3").append(60, '\0'), false},
    {"Wav", shortWav(), true},
};

class AudioLibrariesMissingStreams : public AudioLibrariesMissing, public testing::WithParamInterface<TStreamRow> {};

TEST_P(AudioLibrariesMissingStreams, OnlyTheProgramsOwnDecoderOpens)
{
  TOpenALAudio audio(createLoopbackAlDevices());
  TBytesSource source(GetParam().Head);
  EXPECT_EQ(audio.openStreamDecoder(source) != nullptr, GetParam().Decoded);
}

INSTANTIATE_TEST_SUITE_P(Formats,
                         AudioLibrariesMissingStreams,
                         testing::ValuesIn(kStreamRows),
                         test_rows::TNameFrom<&TStreamRow::Name>());

} // namespace
