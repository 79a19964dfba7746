// Speech output through speech-dispatcher, the daemon the desktop's screen reader speaks
// through, as the libspeechd client "vynd": every text goes with the priority of messages,
// and cancelling cancels only this client's messages. The daemon's address comes from
// SPEECHD_ADDRESS when it is set (libspeechd's own rule), else the user's default socket. The
// connection opens only when asked to (open, speak, cancel), is checked with one command that
// must be answered, and a connection that fails a command is dropped, to be opened again by
// the next call. A failure to connect is logged once until close().
//
// Main thread only.
#pragma once

#include "platform/SpeechOutput.h"
#include "platform/qt/ScreenReaderStatus.h"

#include <functional>
#include <future>
#include <memory>

class QDBusConnection;

// With the screen-reader status followed on `sessionBus` and a screen-reader process told by
// `processRunning` (tests pass a private bus and their own answer).
std::unique_ptr<TSpeechOutput> createSpeechDispatcherOutput(const QDBusConnection& sessionBus,
                                                            std::function<bool()> processRunning);
// Over the user's session bus and process table; a valid `firstScan` (a scan started earlier,
// startScreenReaderProcessScan) gives the process table's first answer.
std::unique_ptr<TSpeechOutput> createSpeechDispatcherOutput(std::future<TScreenReaderScan> firstScan = {});
