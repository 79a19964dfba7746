// The recording audio library: see HeadlessAudio.h.
#include "platform/headless/HeadlessAudio.h"

using namespace Qt::StringLiterals;

namespace {

// Channels and the library write into one log: each call becomes a text line, and a channel puts
// its own name into the line before handing it on. Channels reach the library through a shared
// pointer cell that the library empties when it goes, so they may outlive it. Samples and push
// streams need an open output, and a recording needs an open capture device; its samples come from
// the fixture source. No playback is simulated, so states and positions change only through calls.
QString attributeName(TAudioAttribute attribute)
{
  return attribute == TAudioAttribute::Gain ? u"gain"_s : u"pan"_s;
}

// A recorded channel: its state follows the calls; nothing ends by itself.
template <typename I> class TRecordedChannel : public I {
public:
  TRecordedChannel(std::shared_ptr<THeadlessAudio*> library, QString name, int rate, qint64 lengthMs)
      : fLibrary(std::move(library)), fName(std::move(name)), fRate(rate), fLengthMs(lengthMs)
  {}
  ~TRecordedChannel() override { record(u"free %1"_s); }
  void play(bool restart) override
  {
    fState = TAudioChannelState::Playing;
    record(restart ? u"play %1 restart"_s : u"play %1"_s);
  }
  void pause() override
  {
    // Only a playing channel becomes paused; a stopped one stays stopped, though the call is still
    // recorded.
    if (fState == TAudioChannelState::Playing)
      fState = TAudioChannelState::Paused;
    record(u"pause %1"_s);
  }
  TAudioChannelState state() const override { return fState; }
  void set(TAudioAttribute attribute, double value) override
  {
    fSliding[int(attribute)] = false;
    record(u"set %1 "_s + attributeName(attribute) + u' ' + QString::number(value));
  }
  void slide(TAudioAttribute attribute, double value, quint32 ms) override
  {
    // A slide of 0 ms counts as finished at once. A longer one reports sliding until a later set,
    // or a slide of 0 ms, on the same attribute, since no time passes here.
    fSliding[int(attribute)] = ms > 0;
    record(u"slide %1 "_s + attributeName(attribute) + u' ' + QString::number(value) + u" in "_s + QString::number(ms)
           + u" ms"_s);
  }
  bool sliding(TAudioAttribute attribute) const override { return fSliding[int(attribute)]; }
  void setFrequency(double hz) override { record(u"frequency %1 "_s + QString::number(hz)); }
  int sampleRate() const override { return fRate; }
  qint64 lengthMs() const override { return fLengthMs; }
  qint64 positionMs() const override { return fPositionMs; }
  void setPositionMs(qint64 ms) override
  {
    fPositionMs = ms;
    record(u"position %1 "_s + QString::number(ms));
  }
  QString tags() const override { return QString(); }

protected:
  void record(const QString& line) const
  {
    // The cell holds null once the library is destroyed; a channel freed after that records
    // nothing.
    if (THeadlessAudio* library = *fLibrary)
      library->record(QString(line).replace(u"%1"_s, fName));
  }

  std::shared_ptr<THeadlessAudio*> fLibrary;
  QString fName;
  int fRate;
  qint64 fLengthMs;
  qint64 fPositionMs = 0;
  TAudioChannelState fState = TAudioChannelState::Stopped;
  // Indexed by the attribute's integer value, so the values of TAudioAttribute in use must stay 0
  // and 1.
  bool fSliding[2] = {false, false};
};

class TRecordedPushStream : public TRecordedChannel<TAudioPushStream> {
public:
  using TRecordedChannel::TRecordedChannel;
  void append(const float*, qsizetype frameCount) override
  {
    const std::lock_guard lock(fFeedLock);
    fAppended += frameCount;
  }
  void markEnd() override {}
  qint64 aheadMs() const override
  {
    const std::lock_guard lock(fFeedLock);
    // Nothing consumes the frames, so this is all the audio appended since the last restart: 22050
    // frames at 44100 Hz give 500 ms.
    return fAppended * 1000 / fRate;
  }
  void setTags(const QString& text) override
  {
    const std::lock_guard lock(fFeedLock);
    fTags = text;
  }
  QString tags() const override
  {
    const std::lock_guard lock(fFeedLock);
    return fTags;
  }
  void restart() override
  {
    {
      // The inner scope releases the feed lock before record takes the library's log lock, so the
      // two are never held together.
      const std::lock_guard lock(fFeedLock);
      fAppended = 0;
    }
    record(u"restart %1"_s);
  }

private:
  mutable std::mutex fFeedLock;
  qint64 fAppended = 0;
  QString fTags;
};

} // namespace

THeadlessAudio::THeadlessAudio() : fSelf(std::make_shared<THeadlessAudio*>(this)) {}

THeadlessAudio::~THeadlessAudio()
{
  *fSelf = nullptr;
}

void THeadlessAudio::record(const QString& line)
{
  const std::lock_guard lock(fLock);
  fLog << line;
}

QStringList THeadlessAudio::log() const
{
  const std::lock_guard lock(fLock);
  return fLog;
}

void THeadlessAudio::clearLog()
{
  const std::lock_guard lock(fLock);
  fLog.clear();
}

void THeadlessAudio::setDevices(const QStringList& playback, const QStringList& capture)
{
  fPlayback = playback;
  fCapture = capture;
}

bool THeadlessAudio::openOutput(int device)
{
  // Closing first means a failed open leaves no output open, and the log shows the close before
  // the new attempt.
  closeOutput();
  fOutputOpen = !fFailingOutputs.contains(device) && device >= -1 && device <= fPlayback.size();
  record(u"open output %1%2"_s.arg(device).arg(fOutputOpen ? u""_s : u" failed"_s));
  return fOutputOpen;
}

void THeadlessAudio::closeOutput()
{
  if (fOutputOpen)
    record(u"close output"_s);
  fOutputOpen = false;
}

bool THeadlessAudio::openCapture(int device)
{
  closeCapture();
  const bool opened = !fFailingCaptures.contains(device) && device >= -1 && device < fCapture.size();
  record(u"open capture %1%2"_s.arg(device).arg(opened ? u""_s : u" failed"_s));
  if (opened)
    fCaptureDevice = device;
  return opened;
}

void THeadlessAudio::closeCapture()
{
  // A running recording ends before its device does, so "stop capture" precedes "close capture" in
  // the log.
  stopCapture();
  if (fCaptureDevice)
    record(u"close capture"_s);
  fCaptureDevice.reset();
}

bool THeadlessAudio::setCaptureInput(int input)
{
  // Only input -1 is accepted, and only while a capture device is open.
  const bool switched = fCaptureDevice && input == -1;
  record(u"input %1%2"_s.arg(input).arg(switched ? u""_s : u" failed"_s));
  return switched;
}

bool THeadlessAudio::startCapture(int rate, int channels)
{
  // The previous recording ends even when the new format is then refused.
  stopCapture();
  const bool started = fCaptureDevice && rate > 0 && channels >= 1 && channels <= 2;
  record(u"start capture %1 Hz %2 channels%3"_s.arg(rate).arg(channels).arg(started ? u""_s : u" failed"_s));
  if (started) {
    // The source is rewound before the flag is set, because readCapture reads from it as soon as
    // the flag is true.
    fCaptureSource.start(rate, channels);
    fCapturing = true;
  }
  return started;
}

void THeadlessAudio::stopCapture()
{
  // The exchange lets just one call stop a recording; repeated stops leave no line in the log.
  if (!fCapturing.exchange(false))
    return;
  fCaptureSource.stop();
  record(u"stop capture"_s);
}

qsizetype THeadlessAudio::readCapture(qint16* into, qsizetype maxFrames)
{
  return fCapturing ? fCaptureSource.read(into, maxFrames) : 0;
}

std::unique_ptr<TAudioChannel> THeadlessAudio::loadSample(const QByteArray& bytes, bool loop, QString& error)
{
  // A null result with an empty error means no output is open; unusable bytes set the error text.
  error.clear();
  if (!fOutputOpen)
    return nullptr;
  if (bytes.isEmpty()) {
    error = u"no audio"_s;
    return nullptr;
  }
  // Samples and streams share this counter, and refused loads take no number: a sample then a
  // stream are "#1" and "#2".
  const QString name = u"#%1"_s.arg(++fLoads);
  record(u"load %1 %2 bytes%3"_s.arg(name).arg(bytes.size()).arg(loop ? u" looping"_s : u""_s));
  return std::make_unique<TRecordedChannel<TAudioChannel>>(fSelf, name, 44100, fSampleLengthMs);
}

std::shared_ptr<TAudioPushStream> THeadlessAudio::createPushStream(int rate, int channels)
{
  if (!fOutputOpen)
    return nullptr;
  const QString name = u"#%1"_s.arg(++fLoads);
  record(u"stream %1 %2 Hz %3 channels"_s.arg(name).arg(rate).arg(channels));
  return std::make_shared<TRecordedPushStream>(fSelf, name, rate, 0);
}
