// What a sound of a store plays, measured in the samples the loopback device renders: master
// and own volume, the pan law with the master pan, restarts, pause and resume, slides over
// the sound's length, pitch, length and position.
#include "tests/TestRowName.h"
#include "tests/media/SoundFixture.h"

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// A window of whole cycles of the test tone (441 Hz), after OpenAL's smoothing has settled.
constexpr qint64 kWindow = 4410;
// Amplitudes compare within 1 %.
constexpr double kTolerance = 0.01;
constexpr double kToneAmplitude = 0.5;

class SoundPlay : public SoundFixture {
protected:
  // A sound of the store from a tone written into the sounds folder.
  TSound* sound(const QString& name, const TToneSpec& spec)
  {
    writeSound(Dirs.SND + u'/' + name, spec);
    TSound* result = fStore->GetSounds(name);
    EXPECT_TRUE(result->isLoad());
    return result;
  }
  TSound* stereo(double seconds = 2) { return sound(u"stereo.wav"_s, {.Channels = 2, .Seconds = seconds}); }
};

TEST_F(SoundPlay, MasterAndOwnVolumeMultiply)
{
  fStore->SetVolume(0.5);
  stereo()->Play(true, 0.5, kUnsetPan, 0);
  const std::vector<float> out = render(300);
  EXPECT_NEAR(peakOf(out, 0, frames(200), kWindow), 0.25 * kToneAmplitude, 0.25 * kToneAmplitude * kTolerance);
  EXPECT_NEAR(peakOf(out, 1, frames(200), kWindow), 0.25 * kToneAmplitude, 0.25 * kToneAmplitude * kTolerance);
}

TEST_F(SoundPlay, AStoreVolumeOutsideZeroToOneChangesNothing)
{
  fStore->SetVolume(0.5);
  fStore->SetVolume(2);
  EXPECT_EQ(fStore->GetVolume(), 0.5);
  stereo()->Play(true, -1, kUnsetPan, 0);
  EXPECT_NEAR(peakOf(render(300), 0, frames(200), kWindow), 0.5 * kToneAmplitude, 0.5 * kToneAmplitude * kTolerance);
}

// One row: the store's pan, the pan given to Play (-2: none, the own pan stays unset), and the
// share each side of a stereo sound gets (the balance law).
struct TPanRow {
  const char* Name;
  double MasterPan;
  double OwnPan;
  bool Unset; // the own pan is set to 5 (unset) before playing
  double Left;
  double Right;
};
void PrintTo(const TPanRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TPanRow kPanRows[] = {
    {"OwnLeft", 0, -1, false, 1, 0},
    {"OwnCentre", 0, 0, false, 1, 1},
    {"OwnRight", 0, 1, false, 0, 1},
    {"OwnHalfRight", 0, 0.5, false, 0.5, 1},
    {"MasterPlusOwnIsClamped", 0.5, 1, false, 0, 1},
    {"MasterPlusOwn", -0.5, 0.25, false, 1, 0.75},
    // An unset own pan plays at the master pan, not at master pan - 2.
    {"UnsetOwnPanPlaysAtTheMasterPan", 0.5, -2, true, 0.5, 1},
};

class SoundPan : public SoundPlay, public ::testing::WithParamInterface<TPanRow> {};

TEST_P(SoundPan, EachSideGetsItsShare)
{
  const TPanRow& row = GetParam();
  fStore->SetPan(row.MasterPan);
  TSound* s = stereo();
  if (row.Unset)
    s->SetPan(5);
  s->Play(true, -1, row.OwnPan, 0);
  const std::vector<float> out = render(300);
  EXPECT_NEAR(peakOf(out, 0, frames(200), kWindow), kToneAmplitude * row.Left, kToneAmplitude * kTolerance);
  EXPECT_NEAR(peakOf(out, 1, frames(200), kWindow), kToneAmplitude * row.Right, kToneAmplitude * kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundPan, ::testing::ValuesIn(kPanRows), test_rows::TNameFrom<&TPanRow::Name>());

TEST_F(SoundPlay, AMonoSoundAtTheCentreHasEqualPowerOnBothSides)
{
  sound(u"mono.wav"_s, {})->Play(true, -1, 0, 0);
  const std::vector<float> out = render(300);
  EXPECT_NEAR(peakOf(out, 0, frames(200), kWindow), kToneAmplitude * std::sqrt(0.5), kToneAmplitude * kTolerance);
  EXPECT_NEAR(peakOf(out, 1, frames(200), kWindow), kToneAmplitude * std::sqrt(0.5), kToneAmplitude * kTolerance);
}

TEST_F(SoundPlay, ASecondPlayFromTheStartRestartsTheOneVoice)
{
  TSound* s = stereo();
  s->Play(true, -1, kUnsetPan, 0);
  render(500);
  s->Play(true, -1, kUnsetPan, 0);
  const std::vector<float> out = render(300);
  EXPECT_EQ(s->GetPosition(), 300u);
  // One voice: a second one would add up to twice the amplitude.
  EXPECT_NEAR(peakOf(out, 0, frames(200), kWindow), kToneAmplitude, kToneAmplitude * kTolerance);
}

TEST_F(SoundPlay, StopPausesAndPlayResumesOrStartsOver)
{
  TSound* s = stereo();
  s->Play(true, -1, kUnsetPan, 0);
  render(500);
  s->Stop();
  EXPECT_TRUE(s->isPlay());
  EXPECT_LT(peakOf(render(300), 0, frames(100), kWindow), 0.001);
  EXPECT_EQ(s->GetPosition(), 500u);
  s->Play(false, -1, kUnsetPan, 0);
  render(200);
  EXPECT_EQ(s->GetPosition(), 700u);
  s->Stop();
  s->Play(true, -1, kUnsetPan, 0);
  render(100);
  EXPECT_EQ(s->GetPosition(), 100u);
}

// SlideVolume(0, 0) runs over the whole sound, less a second when it is longer than 1.5 s.
struct TSlideRow {
  const char* Name;
  double Seconds;
  qint64 FadeMs;
};
void PrintTo(const TSlideRow& row, std::ostream* out)
{
  *out << row.Name;
}
const TSlideRow kSlideRows[] = {
    {"FourSecondsFadeOverThree", 4, 3000},
    {"OnePointTwoSecondsFadeOverTheirLength", 1.2, 1200},
};

class SoundSlide : public SoundPlay, public ::testing::WithParamInterface<TSlideRow> {};

TEST_P(SoundSlide, ToSilenceOverTheSound)
{
  const TSlideRow& row = GetParam();
  TSound* s = stereo(row.Seconds);
  s->Play(true, -1, kUnsetPan, 0);
  s->SlideVolume(0, 0);
  const std::vector<float> out = render(row.FadeMs + 100);
  EXPECT_NEAR(peakOf(out, 0, frames(row.FadeMs / 2) - 50, 100), kToneAmplitude / 2, 0.02);
  EXPECT_GT(peakOf(out, 0, frames(row.FadeMs - 60) - 50, 100), 0.005);
  EXPECT_LT(peakOf(out, 0, frames(row.FadeMs + 10), 400), 0.001);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundSlide, ::testing::ValuesIn(kSlideRows), test_rows::TNameFrom<&TSlideRow::Name>());

TEST_F(SoundPlay, AVolumeWriteDuringASlideEndsIt)
{
  TSound* s = stereo(4);
  s->Play(true, -1, kUnsetPan, 0);
  s->SlideVolume(0, 2000);
  render(500);
  s->SetVolume(0.5);
  const std::vector<float> out = render(1500);
  EXPECT_NEAR(peakOf(out, 0, frames(1300), kWindow), 0.5 * kToneAmplitude, 0.5 * kToneAmplitude * kTolerance);
}

TEST_F(SoundPlay, APanSlideMovesTheSoundAcross)
{
  TSound* s = stereo(2);
  s->Play(true, -1, -0.5, 0);
  s->SlidePan(0.5, 1000);
  const std::vector<float> out = render(1300);
  // A quarter of the way at 250 ms (pan -0.25: the right side at 0.75), there after 1000 ms.
  EXPECT_NEAR(peakOf(out, 1, frames(250) - 50, 100), 0.75 * kToneAmplitude, 0.02);
  EXPECT_NEAR(peakOf(out, 0, frames(250) - 50, 100), kToneAmplitude, 0.01);
  EXPECT_NEAR(peakOf(out, 0, frames(1100), kWindow), 0.5 * kToneAmplitude, 0.01);
  EXPECT_NEAR(peakOf(out, 1, frames(1100), kWindow), kToneAmplitude, 0.01);
  EXPECT_EQ(s->GetPan(), 0.5);
}

TEST_F(SoundPlay, ADoubledFrequencyDoublesThePitch)
{
  TSound* s = stereo();
  s->Play(true, -1, kUnsetPan, 0);
  const int own = zeroCrossings(render(300), 0, frames(100), kWindow);
  s->Play(true, -1, kUnsetPan, 2.0 * kRate);
  const int doubled = zeroCrossings(render(300), 0, frames(100), kWindow);
  EXPECT_NEAR(doubled, 2 * own, 2);
}

// TSoundQuirk::PlayWithoutFrequencyKeepsTheLastOne
TEST_F(SoundPlay, PlayWithoutFrequencyKeepsTheLastOne)
{
  TSound* s = stereo();
  s->Play(true, -1, kUnsetPan, kRate);
  const int own = zeroCrossings(render(300), 0, frames(100), kWindow);
  s->Play(true, -1, kUnsetPan, 2.0 * kRate);
  s->Play(true, -1, kUnsetPan, 0);
  EXPECT_NEAR(zeroCrossings(render(300), 0, frames(100), kWindow), 2 * own, 2);
}

// TSoundQuirk::WriteOfTheSlideTargetLetsTheSlideRun
TEST_F(SoundPlay, WriteOfTheSlideTargetLetsTheSlideRun)
{
  TSound* s = stereo(4);
  s->Play(true, -1, kUnsetPan, 0);
  s->SlideVolume(0, 2000);
  render(500);
  s->SetVolume(0);
  const std::vector<float> out = render(1000);
  EXPECT_NEAR(peakOf(out, 0, frames(500) - 50, 100), kToneAmplitude / 2, 0.02);
}

TEST_F(SoundPlay, LengthAndPositionAreMilliseconds)
{
  TSound* s = stereo(1.5);
  EXPECT_EQ(s->GetLength(), 1500u);
  EXPECT_EQ(s->GetPosition(), 0u);
  s->SetPosition(1000);
  EXPECT_EQ(s->GetPosition(), 1000u);
  s->Play(false, -1, kUnsetPan, 0);
  render(250);
  EXPECT_EQ(s->GetPosition(), 1250u);
}

TEST_F(SoundPlay, ADisabledStorePlaysNothing)
{
  TSound* s = stereo();
  fStore->SetEnabled(false);
  s->Play(true, -1, kUnsetPan, 0);
  EXPECT_FALSE(s->isPlay());
  EXPECT_LT(peakOf(render(200), 0, 0, frames(200)), 0.001);
}

} // namespace
