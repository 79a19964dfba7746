// A sound layer on a loopback device that renders into memory: the headless platform with the
// OpenAL library in place of its recorder, the library started, a sounds folder and a store
// folder in a temporary folder, and the log written there.
#pragma once

#include "appcore/CoreGlobals.h"
#include "core/Dirs.h"
#include "core/Log.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "media/SoundLibrary.h"
#include "media/UrlStream.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "tests/platform/AudioSignals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SoundFixture : public ::testing::Test {
protected:
  static constexpr int kRate = TOpenALAudio::kOutputRate;

  void SetUp() override
  {
    fSavedDirs = Dirs;
    fSavedLog = logFolder();
    Dirs.SND = fDir.filePath(QStringLiteral("sounds"));
    fStoreDir = fDir.filePath(QStringLiteral("snd"));
    QDir().mkpath(Dirs.SND);
    QDir().mkpath(fStoreDir);
    setLogFolder(fDir.filePath(QStringLiteral("logs")));
    fPlatform.useAudio(&fAudio);
    AudioInit(-1, -1, -1);
    // OpenAL opens its device on a worker; the tests render from the device directly.
    audioLibrary();
    fStore = std::make_unique<TAudioManager>();
  }
  void TearDown() override
  {
    fStore.reset();
    AudioDone();
    // URL workers end by themselves once their sound is gone; none may outlive the test.
    fPlatform.mainLoop().waitServing([] { return TUrlStream::runningWorkers() == 0; });
    fPlatform.mainLoop().drain();
    setLogFolder(fSavedLog);
    Dirs = fSavedDirs;
  }

  // Writes a tone as a sound file at path (inside the temporary folder), folders made.
  void writeSound(const QString& path, const TToneSpec& spec = {})
  {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeTone(spec));
  }
  std::vector<float> render(qint64 ms) { return fAudio.renderMs(ms); }
  static qint64 frames(qint64 ms) { return ms * kRate / 1000; }
  QString logText() const
  {
    QFile file(fDir.filePath(QStringLiteral("logs/vynd.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir fDir;
  THeadlessGuiPlatform fPlatform;
  TOpenALAudio fAudio{createLoopbackAlDevices()};
  std::unique_ptr<TAudioManager> fStore;
  QString fStoreDir;
  TDirs fSavedDirs;
  QString fSavedLog;
};
