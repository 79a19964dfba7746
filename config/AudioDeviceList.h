// IAudioDeviceList: what the general settings ask of the audio library to list its devices.
#pragma once

#include <QString>

#include <optional>

// The audio layer implements it; the device numbers are the library's, counted from 0.
class IAudioDeviceList {
public:
  virtual ~IAudioDeviceList() = default;
  // The name of playback device n, decoded from UTF-8; std::nullopt past the last one.
  virtual std::optional<QString> outputDevice(int n) const = 0;
  // Whether the recording side of the library is initialised.
  virtual bool recordingAvailable() const = 0;
  // The name of recording device n; std::nullopt past the last one.
  virtual std::optional<QString> inputDevice(int n) const = 0;
  // The name of input n of the current recording device; std::nullopt past the last one.
  virtual std::optional<QString> inputChannel(int n) const = 0;
};
