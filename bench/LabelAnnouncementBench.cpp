// Speed of a label announcement from a key press to the speech daemon, beside a minimal Qt
// program in the same run, both on Qt's offscreen platform against the fake speech-dispatcher:
// - ours: Space pressed and released as Qt key events on a focused button whose onClick (a
//   script routine) runs a label's Announcement in blind mode (speech mode libTolk, a screen
//   reader running), through the press machine, the speech queue, the bridge and our client;
// - anchor: the same key events on a plain QPushButton whose clicked slot calls spd_say over
//   one libspeechd connection.
// Both wait for the daemon's answer to the SPEAK of each press. Goal: ours within 1.5 times the
// anchor and under 30 ms a press.
#include "PairedBench.h"

#include "appcore/CoreGlobals.h"
#include "core/CHandle.h"
#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/Label.h"
#include "media/Speech.h"
#include "media/SpeechBridge.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/SpeechDispatcherOutput.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptParser.h"
#include "tests/media/SpeechPeers.h"
#include "tests/media/SpeechSettings.h"

#include <QApplication>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QPushButton>

#include <libspeechd.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

constexpr qint32 kLibTolk = 1;
const QString kText = u"Player 3 puts the queen of hearts on the table"_s;

// The fake daemon, started once for both sides; SPEECHD_ADDRESS points at it.
std::unique_ptr<speechpeers::TFakeSsip>& peer()
{
  static std::unique_ptr<speechpeers::TFakeSsip> fake;
  return fake;
}

// A Space tap as the keyboard sends it to the focused widget.
void tapSpace(QWidget& widget)
{
  constexpr quint32 kSpaceScanCode = 65; // the X11 keycode
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, kSpaceScanCode, 0, 0, u" "_s);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, kSpaceScanCode, 0, 0, u" "_s);
  QApplication::sendEvent(&widget, &down);
  QApplication::sendEvent(&widget, &up);
}

// Shows the window active with the widget focused.
bool showFocused(QWidget& window, QWidget& focused)
{
  window.show();
  window.activateWindow();
  focused.setFocus();
  return speechpeers::processEventsUntil([&] { return focused.hasFocus(); });
}

// The headless platform's clock and recorders with Qt's native controls.
class TQtControlsPlatform : public THeadlessGuiPlatform {
public:
  explicit TQtControlsPlatform(TSpeechOutput& speech) : fSpeech(speech) {}
  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    return createQtNativeControl(kind, fSpeech);
  }

private:
  TSpeechOutput& fSpeech;
};

// The label the script's announce calls.
TLabel* gLabel = nullptr;

void magicAnnounce(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  gLabel->Announcement(args.Text(0), 0, false);
}

const char16_t* kScript = uR"(
procedure Clicked(Sender: TObject); begin announce('Player 3 puts the queen of hearts on the table'); end;
begin end
)";

void oursLabel(benchmark::State& state)
{
  const std::unique_ptr<TSpeechOutput> output =
      createSpeechDispatcherOutput(QDBusConnection(u"no bus"_s), [] { return true; });
  UseSpeechOutput(output.get());
  {
    TQtControlsPlatform platform(*output);
    const TSpeechSettings settings(kLibTolk, true);
    TSpeech speech(platform.mainLoop());
    speech.Init();
    GlobalSpeech = &speech;
    RegisterControlScripts(GetScriptGlobal());
    THtScriptParser engine(QString::fromUtf16(kScript));
    engine.RegisterMagicFunc(u"announce"_s, magicAnnounce, 1, u"procedure announce(text: string)"_s);
    engine.Run();
    const std::unique_ptr<TNativeControl> form = platform.createNativeControl(TNativeKind::Form);
    form->setBounds(QRect(0, 0, 300, 100));
    TPanel root(*form, u"root"_s, TPanelPlace{false, true, 0, 0, 300, 100});
    gLabel = static_cast<TLabel*>(root.AddControl(std::make_unique<TLabel>(&root, u"news"_s)));
    auto* button = static_cast<TButton*>(root.AddControl(std::make_unique<TButton>(&root, u"ok"_s)));
    button->SetonClick(engine.FindFunction(u"Clicked"_s));
    root.Realign();
    form->setVisible(true);
    QWidget& window = *static_cast<TQtNativeControl&>(*form).widget();
    QWidget& focused = *static_cast<TQtNativeControl&>(*button->Obj()).widget();
    if (!showFocused(window, focused))
      state.SkipWithError("the button did not take the focus");
    if (!output->open())
      state.SkipWithError("the fake speech-dispatcher did not answer");
    for (auto _ : state)
      tapSpace(focused);
    if (gLabel->Caption() != kText)
      state.SkipWithError("the announcement did not run");
    GlobalSpeech = nullptr;
    gLabel = nullptr;
  }
  UseSpeechOutput(nullptr);
}

void anchorQtSpdSay(benchmark::State& state)
{
  const TCHandle<SPDConnection, spd_close> connection(spd_open("vynd", "bench", nullptr, SPD_MODE_SINGLE));
  if (!connection) {
    state.SkipWithError("the fake speech-dispatcher did not answer");
    return;
  }
  const QByteArray text = kText.toUtf8();
  QWidget window;
  window.resize(300, 100);
  auto* button = new QPushButton(u"ok"_s, &window);
  QObject::connect(button, &QPushButton::clicked, button, [&] {
    benchmark::DoNotOptimize(spd_say(connection.get(), SPD_MESSAGE, text.constData()));
  });
  if (!showFocused(window, *button))
    state.SkipWithError("the button did not take the focus");
  for (auto _ : state)
    tapSpace(*button);
}

const TPair kPairs[] = {
    {"label_announcement", oursLabel, anchorQtSpdSay, "qt_spd_say"},
};

} // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMicrosecond,
                             "ours/anchor (time per key press; goal <= 1.50, ours under 30 ms)",
                             [] { peer() = std::make_unique<speechpeers::TFakeSsip>(false); });
}
