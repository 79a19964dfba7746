// Starting and stopping the audio library (AudioInit, AudioDone), the library in use, its device
// lists for the general settings, and the recording device and input switches of the main
// window. The flags AudioStarted and RecordReady live with the core's globals.
//
// Main thread only.
#pragma once

#include "config/AudioDeviceList.h"

#include <QString>

class MainLoop;
class TAudioLibrary;

// Starts the library of the installed platform (nothing happens without one, and AudioStarted
// stays false): once started, playback on device (-1 the default, 0 "No sound", n the library's
// device n - 1), whose failure leaves every sound silent but the library started; recording on
// recordDevice, or the default device when that fails; input recordInput switched on when
// recording works. A library that opens its devices on a worker (TAudioLibrary::
// opensDevicesOnWorker) does so while the start goes on: every routine here waits for that
// worker before it uses the library, so the first sound finds the device open.
void AudioInit(int device, int recordDevice, int recordInput);
// As AudioInit, except that the devices open only when the library is first used (the first
// sound, the device lists, the recording switches), on a worker when the library asks for one,
// and that use waits for them: a start that plays nothing does not load the system's sound
// back-ends at all. A device that fails is therefore logged at that first use rather than at
// the start. AudioDone drops an opening that never started.
void AudioInitOnFirstUse(int device, int recordDevice, int recordInput);
// Closes the recording device when RecordReady, the output when AudioStarted, and clears both.
void AudioDone();

// The library while AudioStarted; nullptr otherwise.
TAudioLibrary* audioLibrary();
// The main loop of the installed platform (URL streams hand their results to it); nullptr
// without a platform.
MainLoop* audioMainLoop();

// The user agent of URL streams: the service's domain, a full stop and the program's version.
QString audioUserAgent();

// The device lists of the library in use, numbered as IAudioDeviceList counts: playback 0 is
// "No sound", then the library's devices; recording devices as the library lists them; no
// selectable inputs. Empty lists while the library is not started.
const IAudioDeviceList& audioDeviceList();

// Whether a recording device is open (RecordReady), once a worker opening the devices has
// finished: the worker writes the flag, so it is read through here.
bool recordReady();
// The recording device open now (-1 the default); -1 without recording.
int currentRecordDevice();
// Closes the recording device and opens device (-1 the default); RecordReady tells whether it
// opened.
bool openRecordDevice(int device);
// Switches input `input` of the recording device on (-1 the device's own); false when refused.
bool switchRecordInput(int input);
