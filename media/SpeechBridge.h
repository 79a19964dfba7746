// The one place that speaks to the user's screen reader and annotates native windows for it:
// the speech output routines that the speech queue (Speech.h) and the controls call, and the
// accessibility annotations of native controls with their events.
//
// Speech modes (the setting accessibility.speech_mode, read by InitSpeech):
// - 1 "libTolk" and 2 "oldapi": speech goes to the desktop's speech service (the daemon the
//   screen reader speaks through) while a screen reader runs; with none, nothing is spoken
//   and gScreenReaderActive stays false, so a machine that merely has the speech service is
//   not taken for a blind user's. The two modes behave alike here: no window of another
//   screen reader exists to fall back to (FindJawsWindow is always false).
// - 0 "live_regions" (mode 3 here): the text goes into the polite live region (the assertive
//   one when the call asks to interrupt) of the active screen window with a live-region event;
//   the platform delivers that event to the screen reader. gScreenReaderActive stays false.
// In every mode SpeechOutputActive (what isAccessibilityEnabled reports) is kept true exactly
// while a screen reader runs and the speech service's connection is open or opens.
//
// The connection to the speech service opens at the first output or silencing while a screen
// reader runs, never otherwise (no daemon is started on a sighted user's machine); it closes
// in DoneSpeech and ReinitSpeech (and when InitSpeech starts again) and reopens at the next
// output. A failed connection is logged once per initialisation and leaves speech silent.
//
// Module state, one per process. Main thread only.
#pragma once

#include <QString>

class TNativeControl;
class TSpeechOutput;

// The speech modes as the module keeps them (the setting's 0 becomes the live-region mode 3).
enum class TSpeechMode { LibTolk = 1, OldApi = 2, LiveRegions = 3 };

// The setting accessibility.speech_mode (0 live_regions, 1 libTolk, 2 oldapi) and
// accessibility.blind_mode, read at each use; their defaults while there are no general
// settings.
qint32 SpeechModeSetting();
bool BlindModeSetting();
inline constexpr qint32 kSpeechModeSettingLiveRegions = 0;

// Start-up and re-initialisation: gScreenReaderActive := false, the mode from the setting, a
// fresh connection state (closed, failure not yet logged), then StopSpeech. Cannot fail.
void InitSpeech();
// Closes the connection to the speech service (the next output opens it again).
void DoneSpeech();
// After a change of the speech mode setting: gScreenReaderActive := false, DoneSpeech, then
// InitSpeech, which takes the mode from the setting (the argument is not used).
void ReinitSpeech(qint32 mode);
// Says a text; interrupting when asked or when it is the first output after StopSpeech.
void Speak(const QString& text, bool interrupt);
// Silences this program's speech and makes the next output interrupt.
void StopSpeech();
// The window of a screen reader that takes text by window messages: none on this desktop.
bool FindJawsWindow();

// The annotations of a native window (nullptr: nothing happens). Name and description raise
// their change event when `notify`; a value change always raises one; role and live setting
// raise none.
void SetAccName(TNativeControl* window, const QString& text, bool notify);
void SetAccDescription(TNativeControl* window, const QString& text, bool notify);
void SetAccValue(TNativeControl* window, const QString& text);
void SetAccRole(TNativeControl* window, qint32 role);
// 0 off, 1 polite, 2 assertive; any other value counts as off.
void SetAccLiveSetting(TNativeControl* window, qint32 setting);
// The live settings of a screen window's two live-region texts: polite, then assertive.
void InitLiveRegions(TNativeControl* polite, TNativeControl* assertive);
// A name change, then a live-region change of the window.
void NotifyNameAndLiveRegion(TNativeControl* window);
void NotifyFocus(TNativeControl* window);

// The speech service the module speaks through: `output`, or with nullptr (the default) the
// installed platform's. Hosts and tests that pair one platform's controls with another
// speech output set it; the module never owns it.
void UseSpeechOutput(TSpeechOutput* output);
