// The general settings "app": its sections and parameters, the value lists of its
// enumerations, and the hook points where the main window installs its handlers.
//
// Deviations kept on purpose:
// - accessibility.speech_mode defaults to libtolk (speech through speech-dispatcher): live
//   regions can only be best effort on Linux.
// - The audio device names are stored trimmed and lower-cased like every enum name (the
//   parameter model has no way to keep their case); the stored value, an index, is unchanged.
// - init.attempts is no setting; its reader checks that it exists.
#pragma once

#include "config/ConfigTypes.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class TConfigManager;
class TConfigParam;
class IAudioDeviceList;

// The name of the general settings set, and so of its file "config/app.ini".
inline constexpr QStringView kGeneralSettingsName = u"app";

// Whether a set name stands for the general settings: compared without regard to case, as a
// file system that ignores case would compare the file names.
bool isGeneralSettingsName(QStringView set);

// Whether the setting section.name of the set is one only the user writes (the settings panel,
// the settings file) and never a script; names as stored (trimmed and lower-cased). The list
// and the reason are beside the schema; TConfigParam refuses a script's write to one.
bool isUserOnlySetting(QStringView set, QStringView section, QStringView name);

// The main window's handlers. Each one set is installed as the OnChanged or OnVisualization
// event of its parameter; empty ones are left out.
struct TGeneralSettingsHandlers {
  TConfigNotifyEvent doOfflineChanged;
  TConfigNotifyEvent doAudioDeviceOutChanged;
  TConfigNotifyEvent doAudioVolumeOutChanged;
  TConfigNotifyEvent doAudioDeviceInChanged;
  TConfigNotifyEvent doAudioChannelInChanged;
  TConfigNotifyEvent doAudioVolumeInChanged;
  TConfigNotifyEvent doConnectViaIPChanged;
  TConfigNotifyEvent doBlindModeChanged;
  TConfigNotifyEvent doBlindModeVisualization;
  TConfigNotifyEvent doProhibitAnimationChanged;
  TConfigNotifyEvent doProhibitAnimationVisualization;
  TConfigNotifyEvent doSpeechModeChanged;
  TConfigNotifyEvent doSpeechModeVisualization;
  TConfigNotifyEvent doJfwHwndVisualization;
  TConfigNotifyEvent doDevelopmentPathChanged;
  TConfigNotifyEvent doGamesBetAllowedVisualization;
};

// What the schema needs of the language object: its list ("code=title" lines in order) and
// the default language code.
struct TLanguageChoice {
  QStringList items;
  QString defaultCode;
};

// Declares every section and parameter of the general settings in order, fills the value
// lists, installs the handlers and publishes the connection settings (again whenever
// init.connect_via_ip or init.ip changes). Returns true. The device lists are filled through
// the audio list (which may be nullptr: then they hold no device) when they are first read,
// not here: listing the devices waits for the audio device's opening, which the start does
// not wait for. The audio list must outlive the set.
bool registerGeneralSettings(const TGeneralSettingsHandlers& owner,
                             TConfigManager& set,
                             const TLanguageChoice& lang,
                             const IAudioDeviceList* audio);

// Append to a value list; they do not clear it. Index 0 is "default"; index k stands for the
// library's device or input k - 1. The input lists stay empty without recording.
void fillOutputDevices(TConfigParam& param, const IAudioDeviceList* audio);
void fillInputDevices(TConfigParam& param, const IAudioDeviceList* audio);
void fillInputChannels(TConfigParam& param, const IAudioDeviceList* audio);
