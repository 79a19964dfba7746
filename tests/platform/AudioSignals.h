// Test signals for the audio tests: tones encoded in memory with libsndfile in any format it
// writes, and measurements of rendered stereo output.
#pragma once

#include <QByteArray>

#include <sndfile.h>

#include <vector>

struct TToneSpec {
  int Rate = 44100;
  int Channels = 1;
  // 441 Hz at 44.1 kHz: exactly 100 frames a cycle, so a window of whole cycles holds the peak.
  double Hz = 441;
  double Seconds = 1;
  double Amplitude = 0.5;
  int Format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
};

// The tone as a file of that format, in memory.
QByteArray encodeTone(const TToneSpec& spec);
// The raw interleaved frames of the tone.
std::vector<float> toneFrames(const TToneSpec& spec);

// Largest magnitude of one side (0 left, 1 right) of interleaved stereo frames, over frames
// [from, from + count).
double peakOf(const std::vector<float>& stereo, int side, qint64 from, qint64 count);
// Sign changes of one side over the frames [from, from + count).
int zeroCrossings(const std::vector<float>& stereo, int side, qint64 from, qint64 count);
