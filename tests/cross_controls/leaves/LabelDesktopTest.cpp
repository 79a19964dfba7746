// The label on Qt's native controls on a real X server (Xvfb), with a D-Bus session and an
// AT-SPI session the suite starts itself: a screen reader (pyatspi) reads the label's caption
// as the name of the track bar it labels, and neither the caption's writes nor its silent
// hand-over raise an event; a screen with one control of each kind reads as each kind, and
// only description writes raise events; in the live-region mode, with a screen reader
// running, an announcement reaches the fake speech-dispatcher (a polite one queued, an
// interrupting one after a CANCEL).
#include "core/DateTime.h"
#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/CheckBox.h"
#include "cross_controls/leaves/DateEdit.h"
#include "cross_controls/leaves/Label.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/leaves/TrackBar.h"
#include "cross_controls/lists/ComboBox.h"
#include "platform/NativeEdits.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/SpeechDispatcherOutput.h"
#include "tests/cross_controls/forms/FormDesktopSuite.h"
#include "tests/media/SpeechPeers.h"
#include "tests/media/SpeechSettings.h"
#include "tests/platform/AtSpiReader.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

constexpr qint32 kLiveRegions = 0;
// The screen's size: room for a control of each kind in one column.
constexpr int kScreenWidth = 300;
constexpr int kScreenHeight = 400;

// The headless platform (its virtual clock and recorders) with Qt's native controls, which
// speak their live regions through speech-dispatcher while a screen reader runs (its process
// is taken to run).
class TQtLabelPlatform : public THeadlessGuiPlatform {
public:
  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    return createQtNativeControl(kind, *fSpeech);
  }

private:
  std::unique_ptr<TSpeechOutput> fSpeech =
      createSpeechDispatcherOutput(QDBusConnection::sessionBus(), [] { return true; });
};

class LabelDesktop : public TFormDesktopSuite<TQtLabelPlatform> {
protected:
  static inline const QString kAppName = u"vynd-label-desktop-test"_s;

  static void SetUpTestSuite()
  {
    startDesktop(kAppName);
    RegisterGlobalControlScripts(); // the containers' factories
  }
  void SetUp() override
  {
    TAtSpiSuite::SetUp();
    if (HasFatalFailure())
      return;
    makeForm(u"Test window"_s, kScreenWidth, kScreenHeight);
    label = static_cast<TLabel*>(root->AddKind(u"TLabel"_s, {TVariant(u"volume"_s), TVariant(false)}));
  }

  TLabel* label = nullptr;
};

// AT-SPI clients keep a name they have read until a name-change event tells them otherwise, so
// the tree is read by a reader that starts after the silent writes, as a screen reader
// started then would.
TEST_F(LabelDesktop, NamesTheTrackBarItLabelsWithoutAnEvent)
{
  auto* bar = static_cast<TTrackBar*>(
      root->AddKind(u"TTrackBar"_s, {TVariant(u"level"_s), TVariant(50), TVariant(0), TVariant(100)}));
  root->Realign();
  {
    TReader reader(kAppName);
    ASSERT_TRUE(reader.waitFor(u"listening"_s));
    ASSERT_TRUE(showActive());
    // 1. A marker, the hand-over and a caption write, a marker: nothing between them.
    form->setAccName(u"Start"_s, true);
    ASSERT_TRUE(reader.waitFor(u"event name frame 'Start'"_s));
    label->SetfocusControl(bar);
    label->SetCaption(u"Loudness"_s);
    form->setAccName(u"Done"_s, true);
    const auto events = reader.waitFor(u"event name frame 'Done'"_s);
    ASSERT_TRUE(events);
    EXPECT_EQ(events->join(u'\n').toStdString(), "");
  }
  // 2. What a screen reader finds.
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  reader.send("dump");
  ASSERT_TRUE(reader.waitFor(u"tree"_s));
  const auto tree = reader.waitFor(u"end"_s);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->join(u'\n').toStdString(),
            "frame name='Done' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled showing visible]\n"
            "    label name='Loudness' description='' [enabled showing visible]\n"
            "    slider name='Loudness' description='' [enabled focusable focused showing visible] value='50.0'");
}

// One screen made through the containers' factories with a control of each kind: a screen
// reader finds each kind's role, the first label's caption as the edit's name, the check
// state, the slider's position, the chosen item and only the stars of the password. Then the
// writes: a caption, the edit's own or a label's handed over as a name (edit, track bar,
// combo box) or as a description (button, check box), is told by no event, but a label's on
// the date edit is, as each description write is; a reader started after them finds them
// all.
TEST_F(LabelDesktop, ScreenOfEachKindReadsAsEachKindAndOnlyDescriptionWritesAreTold)
{
  // 1. The screen, the fixture's label naming the login edit.
  auto* login = static_cast<TTextEdit*>(root->AddKind(
      u"TTextEdit"_s, {TVariant(u"login"_s), TVariant(u"anna"_s), TVariant(0), TVariant(-1), TVariant(-1)}));
  label->SetfocusControl(login);
  label->SetCaption(u"Login"_s);
  auto* password = static_cast<TTextEdit*>(root->AddKind(
      u"TTextEdit"_s, {TVariant(u"password"_s), TVariant(u"secret"_s), TVariant(0), TVariant(-1), TVariant(-1)}));
  password->NativeEdit().setPassword(true);
  password->SetCaption(u"Password"_s);
  auto* sound = static_cast<TCheckBox*>(root->AddKind(u"TCheckBox"_s, {TVariant(u"Sound"_s), TVariant(true)}));
  auto* level = static_cast<TTrackBar*>(
      root->AddKind(u"TTrackBar"_s, {TVariant(u"level"_s), TVariant(70), TVariant(0), TVariant(100)}));
  auto* birthday = static_cast<TDateEdit*>(root->AddKind(
      u"TDateEdit"_s,
      {TVariant(u"birthday"_s), TVariant::date(EncodeDate(2000, 1, 1)), TVariant::date(0), TVariant::date(0)}));
  auto* ok = static_cast<TButton*>(root->AddKind(u"TButton"_s, {TVariant(u"OK"_s), TVariant(true)}));
  auto* difficulty =
      static_cast<TComboBox*>(root->AddKind(u"TComboBox"_s,
                                            {TVariant(u"difficulty"_s),
                                             TVariant::array(varVariant, {TVariant(u"easy"_s), TVariant(u"hard"_s)}),
                                             TVariant(1)}));
  auto* dateLabel = static_cast<TLabel*>(root->AddKind(u"TLabel"_s, {TVariant(u"date"_s), TVariant(false)}));
  dateLabel->SetfocusControl(birthday);
  dateLabel->SetCaption(u"Birthday"_s);
  root->Realign();
  {
    // 2. What a screen reader finds.
    TReader reader(kAppName);
    ASSERT_TRUE(reader.waitFor(u"listening"_s));
    ASSERT_TRUE(showActive());
    login->setFocus();
    ASSERT_TRUE(runUntil([&] { return login->Obj()->hasFocus(); }));
    EXPECT_EQ(reader.dumpTree(),
              "frame name='Test window' description='' [enabled focusable showing visible]\n"
              "  label name='' description='' [enabled]\n"
              "  label name='' description='' [enabled]\n"
              "  filler name='' description='' [enabled showing visible]\n"
              "    label name='Login' description='' [enabled showing visible]\n"
              "    text name='Login' description='' [enabled focusable focused showing visible] text='anna'\n"
              "    password-text name='Password' description='' [enabled focusable showing visible] text='******'\n"
              "    check-box name='Sound' description='' [checked enabled focusable showing visible]\n"
              "    slider name='' description='' [enabled focusable showing visible] value='70.0'\n"
              "    spin-button name='' description='Birthday' [enabled focusable showing visible]\n"
              "    push-button name='OK' description='' [enabled focusable showing visible]\n"
              "    combo-box name='' description='' [enabled focusable showing visible]\n"
              "      list name='' description='' [enabled focusable]\n"
              "        list-item name='easy' description='' [enabled focusable showing visible]\n"
              "        list-item name='hard' description='' [enabled focusable selected showing visible]\n"
              "    label name='Birthday' description='' [enabled showing visible]");

    // 3. A marker, the writes, a marker: the date edit's hand-over and the description writes
    //    are told, nothing else.
    form->setAccName(u"Start"_s, true);
    ASSERT_TRUE(reader.waitFor(u"event name frame 'Start'"_s));
    password->SetCaption(u"Secret"_s);
    label->SetCaption(u"User"_s);
    for (TControl* target : std::initializer_list<TControl*>{level, difficulty, ok, sound}) {
      label->SetfocusControl(target);
      label->SetCaption(target->Name + u" label"_s);
    }
    dateLabel->SetCaption(u"Born"_s);
    login->SetDescription(u"Your account"_s);
    ok->SetDescription(u"Signs in"_s);
    form->setAccName(u"Done"_s, true);
    const auto events = reader.waitFor(u"event name frame 'Done'"_s);
    ASSERT_TRUE(events);
    EXPECT_EQ(events->join(u'\n').toStdString(),
              "event description spin-button 'Born'\n"
              "event description text 'Your account'\n"
              "event description push-button 'Signs in'");
  }
  // 4. The silent writes landed.
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  EXPECT_EQ(reader.dumpTree(),
            "frame name='Done' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled showing visible]\n"
            "    label name='sound label' description='' [enabled showing visible]\n"
            "    text name='User' description='Your account' [enabled focusable focused showing visible] text='anna'\n"
            "    password-text name='Secret' description='' [enabled focusable showing visible] text='******'\n"
            "    check-box name='Sound' description='sound label' [checked enabled focusable showing visible]\n"
            "    slider name='level label' description='' [enabled focusable showing visible] value='70.0'\n"
            "    spin-button name='' description='Born' [enabled focusable showing visible]\n"
            "    push-button name='OK' description='Signs in' [enabled focusable showing visible]\n"
            "    combo-box name='difficulty label' description='' [enabled focusable showing visible]\n"
            "      list name='' description='' [enabled focusable]\n"
            "        list-item name='easy' description='' [enabled focusable showing visible]\n"
            "        list-item name='hard' description='' [enabled focusable selected showing visible]\n"
            "    label name='Born' description='' [enabled showing visible]");
  // A marker: the reader has read every event before it and waits on nothing of ours.
  form->setAccName(u"End"_s, true);
  EXPECT_TRUE(reader.waitFor(u"event name frame 'End'"_s));
}

TEST_F(LabelDesktop, AnnouncementInTheLiveRegionModeReachesTheSpeechDaemon)
{
  const speechpeers::TFakeSsip ssip(false);
  ASSERT_TRUE(ssip.listening()) << "the fake speech-dispatcher did not start";
  const TSpeechSettings settings(kLiveRegions, true);
  ASSERT_TRUE(showActive());
  qsizetype taken = 0;
  const auto newAtDaemon = [&] {
    const QStringList record = ssip.record();
    const QString lines = record.mid(taken).join(u" | "_s);
    taken = record.size();
    return lines.toStdString();
  };

  label->Announcement(u"Your turn"_s, 0, false);
  EXPECT_EQ(newAtDaemon(),
            "CONNECT | SET SELF CLIENT_NAME \"<user>:vynd:main\" | SET SELF PRIORITY MESSAGE"
            " | SET SELF PRIORITY MESSAGE | SPEAK Your turn");
  label->Announcement(u"Game over"_s, 0, true);
  EXPECT_EQ(newAtDaemon(), "CANCEL SELF | SET SELF PRIORITY MESSAGE | SPEAK Game over");
  EXPECT_EQ(label->Caption().toStdString(), "Game over");
}

} // namespace
