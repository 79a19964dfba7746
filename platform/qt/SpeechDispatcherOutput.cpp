// Speech through speech-dispatcher: see SpeechDispatcherOutput.h.
#include "platform/qt/SpeechDispatcherOutput.h"

#include "core/CHandle.h"
#include "core/Log.h"
#include "platform/SigpipeHeld.h"
#include "platform/qt/ScreenReaderStatus.h"

#include <QDBusConnection>

#include <libspeechd.h>

using namespace Qt::StringLiterals;

namespace {

// The client's name as the daemon (and the user's speech-dispatcher settings) see it.
constexpr char kClientName[] = "vynd";
constexpr char kConnectionName[] = "main";
// The check of a new connection: the priority every text of this client has, which the
// daemon must acknowledge. libspeechd's own opening does not look at the daemon's answers.
constexpr char kCheckCommand[] = "SET SELF PRIORITY MESSAGE";

using TSpdConnection = TCHandle<SPDConnection, spd_close>;
using TSpdAddress = TCHandle<SPDConnectionAddress, SPDConnectionAddress__free>;
using TSpdText = TCHandle<char, freeCMemory>;

// libspeechd writes with plain write(): every call into it holds SIGPIPE (TSigpipeHeld), so a
// daemon that has gone fails the call instead of ending the program.

class TSpeechDispatcherOutput : public TSpeechOutput {
public:
  explicit TSpeechDispatcherOutput(std::unique_ptr<TScreenReaderStatus> status) : fStatus(std::move(status)) {}
  ~TSpeechDispatcherOutput() override
  {
    const TSigpipeHeld sigpipe;
    fConnection.reset();
  }

  bool screenReaderRunning() const override { return fStatus->running(); }
  bool isOpen() const override { return fConnection != nullptr; }

  bool open() override
  {
    if (fConnection)
      return true;
    const TSigpipeHeld sigpipe;
    char* rawError = nullptr;
    const TSpdAddress address(spd_get_default_address(&rawError));
    TSpdText error(rawError);
    rawError = nullptr;
    if (address) {
      fConnection.reset(spd_open2(kClientName, kConnectionName, nullptr, SPD_MODE_SINGLE, address.get(), 1, &rawError));
      error.reset(rawError);
    }
    if (fConnection && spd_execute_command(fConnection.get(), kCheckCommand) != 0) {
      fConnection.reset();
      error.reset();
    }
    if (!fConnection)
      failed(error ? QString::fromUtf8(error.get()).trimmed() : u"the daemon does not answer"_s);
    return fConnection != nullptr;
  }

  void close() override
  {
    const TSigpipeHeld sigpipe;
    fConnection.reset();
    fFailureLogged = false;
  }

  bool speak(const QString& text, bool interrupt) override
  {
    if (!open())
      return false;
    const TSigpipeHeld sigpipe;
    if (interrupt && spd_cancel(fConnection.get()) != 0)
      return dropConnection();
    if (spd_say(fConnection.get(), SPD_MESSAGE, text.toUtf8().constData()) < 0)
      return dropConnection();
    return true;
  }

  bool cancel() override
  {
    if (!open())
      return false;
    const TSigpipeHeld sigpipe;
    if (spd_cancel(fConnection.get()) != 0)
      return dropConnection();
    return true;
  }

private:
  void failed(const QString& reason)
  {
    if (fFailureLogged)
      return;
    fFailureLogged = true;
    writeLog(u"Speech-dispatcher cannot be reached, speech stays silent: "_s + reason);
  }

  // A command failed: the daemon went or broke the exchange. The next call connects anew.
  bool dropConnection()
  {
    fConnection.reset();
    failed(u"the connection broke"_s);
    return false;
  }

  std::unique_ptr<TScreenReaderStatus> fStatus;
  TSpdConnection fConnection;
  bool fFailureLogged = false;
};

} // namespace

std::unique_ptr<TSpeechOutput> createSpeechDispatcherOutput(const QDBusConnection& sessionBus,
                                                            std::function<bool()> processRunning)
{
  return std::make_unique<TSpeechDispatcherOutput>(
      std::make_unique<TScreenReaderStatus>(sessionBus, std::move(processRunning)));
}

std::unique_ptr<TSpeechOutput> createSpeechDispatcherOutput(std::future<TScreenReaderScan> firstScan)
{
  return createSpeechDispatcherOutput(QDBusConnection::sessionBus(), screenReaderProcessProbe(std::move(firstScan)));
}
