// The sound libraries' own messages go to the program's log, never to the terminal: OpenAL
// Soft's (its log file, pointed at a file in memory that the program reads) and ALSA's (its
// error handler, set on the copy of the library that OpenAL Soft's ALSA back-end loads too).
// A machine without a sound card otherwise gets a screenful of them on every start.
//
// routeSoundLibraryMessages() runs once, on the main thread, before the first call into OpenAL
// and before other threads may read the environment (it sets ALSOFT_LOGFILE, unless whoever
// started the program set it); the Qt desktop calls it before its application starts. ALSA's
// handler is set when the system's devices are first asked for (routeAlsaMessages), so that a
// start that plays nothing never loads ALSA. The audio library takes the messages after each
// call into OpenAL that may report something.
#pragma once

#include <QString>
#include <QStringList>

void routeSoundLibraryMessages();
// Sets ALSA's handler once, when the messages are routed; before the first call into OpenAL
// that may reach ALSA. Any thread.
void routeAlsaMessages();

// The messages since the last take, one a line, ALSA's first; empty when there were none (and
// always without routing). Any thread.
QStringList takeSoundLibraryMessages();

// What OpenAL Soft's last error line among `messages` says, without its prefix and the name of
// the function ("Could not open playback device 'default': No such file or directory"); empty
// when there is none.
QString lastSoundLibraryError(const QStringList& messages);

// Whether the system lists a sound card (/proc/asound/card*).
bool systemHasSoundCard();
