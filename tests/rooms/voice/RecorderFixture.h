// The recorder over the OpenAL library on loopback devices that render into memory, whose
// capture device plays a PCM fixture (THeadlessCaptureSource): the headless platform with that
// library started, a recorder with a short capture period, and the fixtures' signals.
#pragma once

#include "media/SoundLibrary.h"
#include "platform/headless/HeadlessCapture.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "rooms/AudioRecorder.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

namespace recorder_test {

// The capture thread's period in the tests: short, so waiting for blocks takes little time.
constexpr int kPeriodMs = 2;
// Bounds only a failure: a block that never comes.
constexpr int kWaitMs = 20000;

// n bytes of 16-bit samples, each distinct from its neighbours (a byte lost or moved shows).
inline QByteArray rampPcm(qsizetype bytes, int seed = 1)
{
  QByteArray pcm(bytes, '\0');
  for (qsizetype i = 0; i + 1 < bytes; i += 2)
    qToLittleEndian<qint16>(qint16((i / 2) * 7 + seed * 1000), pcm.data() + i);
  return pcm;
}

// A sine tone of hz as 16-bit samples at the voice format.
inline QByteArray tonePcm(double hz, double seconds, double amplitude = 0.5)
{
  const qsizetype frames = qsizetype(seconds * TAudioRecorder::kFrequency);
  QByteArray pcm(frames * 2, '\0');
  for (qsizetype i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / TAudioRecorder::kFrequency);
    qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), pcm.data() + 2 * i);
  }
  return pcm;
}

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class RecorderFixture : public ::testing::Test {
protected:
  static constexpr qsizetype kBlock = 2000;
  static constexpr int kBlocks = 10;

  void SetUp() override
  {
    fSource->setFixture(rampPcm(kBlock * kBlocks), kBlock);
    fPlatform.useAudio(&fAudio);
    AudioInit(-1, -1, -1);
    ASSERT_TRUE(recordReady());
    fRecorder = std::make_unique<TAudioRecorder>(fPlatform.mainLoop(), kPeriodMs);
  }
  void TearDown() override
  {
    fRecorder.reset();
    AudioDone();
    fPlatform.mainLoop().drain();
  }

  // Every block of the fixture is queued (read by the capture thread and not delivered).
  void waitQueued(qsizetype blocks = kBlocks)
  {
    ASSERT_TRUE(waitUntil([&] { return fRecorder->QueuedBlocks() >= blocks; }))
        << fRecorder->QueuedBlocks() << " of " << blocks << " blocks queued";
  }
  // The receiver keeps what it gets.
  void collect()
  {
    fRecorder->SetOnBlockRecord([this](TObject* sender, const char* block, quint32 length) {
      EXPECT_EQ(sender, fRecorder.get());
      fReceived.append(block, length);
      fLengths.push_back(length);
    });
  }
  TVirtualMainLoop& loop() { return fPlatform.mainLoop(); }

  std::shared_ptr<THeadlessCaptureSource> fSource = std::make_shared<THeadlessCaptureSource>();
  THeadlessGuiPlatform fPlatform;
  TOpenALAudio fAudio{createLoopbackAlDevices({.Capture = {QStringLiteral("Mic")}, .CaptureSource = fSource})};
  std::unique_ptr<TAudioRecorder> fRecorder;
  QByteArray fReceived;
  std::vector<quint32> fLengths;
};

} // namespace recorder_test
