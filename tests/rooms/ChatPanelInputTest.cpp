// The chat panel's text input and voice button: the send button following the edit (and the
// local user's invisibility), Enter in the edit sending to everyone through the room's routing,
// typing on the history and the buttons into the edit, and the voice button's hint, start and
// stop.
#include "appcore/SharedObjects.h"
#include "lang/CustomLang.h"
#include "platform/VirtualKeys.h"
#include "tests/TestRowName.h"
#include "tests/rooms/ChatPanelActionFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

struct TSendRow {
  const char* Name;
  QString Text;
  bool Invisible;
  bool SendEnabled;
};
void PrintTo(const TSendRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatPanelSend : public ChatPanelActionFixture, public testing::WithParamInterface<TSendRow> {};

TEST_P(ChatPanelSend, FollowsTheEditWhileTheLocalUserIsVisible)
{
  const TSendRow& row = GetParam();
  TChatRoomInterf* room = lobby();
  TChatPanel* p = chatPanel(*room);
  ASSERT_NE(p, nullptr);
  // Set before the text changes, because the change of the edit is what makes the panel decide
  // about the button again.
  room->User()->SetInvisible(row.Invisible);
  // From another text, so that the edit changes.
  p->Edit()->SetText(u"x"_s);
  p->Edit()->SetText(row.Text);
  // Blanks around the text do not count: " hi " enables the button, three blanks do not.
  EXPECT_EQ(p->SendButton()->Enabled(), row.SendEnabled);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ChatPanelSend,
                         testing::Values(TSendRow{"EmptyStaysDisabled", QString(), false, false},
                                         TSendRow{"BlankStaysDisabled", u"   "_s, false, false},
                                         TSendRow{"TextEnables", u" hi "_s, false, true},
                                         TSendRow{"InvisibleKeepsItDisabled", u"hi"_s, true, false}),
                         test_rows::TNameFrom<&TSendRow::Name>());

TEST_F(ChatPanelActionFixture, EnterInTheEditSendsTheTrimmedTextAndRecordsItUntrimmed)
{
  TChatRoomInterf* manager = lobby();
  // A second room is needed because the sender's own history holds the text as typed, so the
  // trimming can be seen only at a receiver.
  TChatRoomInterf* client = joinClient(*manager);
  // Lets the join reach both rooms, so that its entries are already in the histories when the rows
  // are counted.
  loop().advance(200);
  drain();
  TChatPanel* own = chatPanel(*client);
  TChatPanel* other = chatPanel(*manager);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  // The old count is also the index of the row that the message will add.
  const qint32 ownRows = own->History()->Count();
  const qint32 otherRows = other->History()->Count();
  // Drops what the opening and the join left in the trace, so the checks below concern this
  // message.
  screen_fakes::trace().clear();

  own->Edit()->SetText(u"  hello  "_s);
  // Enter in the edit: its menu's item "send".
  auto* items = dynamic_cast<TMenuItemList*>(own->Edit()->Menu());
  ASSERT_NE(items, nullptr);
  auto* send = dynamic_cast<TMenuItem*>(items->Item(0));
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->Name(), u"send"_s);
  // The click is only queued here; its handler runs in the drain that follows.
  send->QueueClick();
  drain();

  // Recorded here as typed, with its sound, and the edit emptied.
  ASSERT_EQ(own->History()->Count(), ownRows + 1);
  // Rows are added at the end, so the former count leads to the new entry.
  THistoryItem* mine = own->Entry(ownRows);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Kind(), THistoryKind::hkText);
  EXPECT_EQ(mine->Text(), u"  hello  "_s);
  EXPECT_EQ(mine->UserID(), client->User()->ID());
  EXPECT_TRUE(sounds().contains(u"sound message_out.ogg"_s));
  EXPECT_EQ(own->Edit()->GetText(), QString());
  // Emptying the edit is itself a change of its text, so the button is disabled again without a
  // further step.
  EXPECT_FALSE(own->SendButton()->Enabled());
  // "msgtxt" to everyone went through the managing control: the manager reads the trimmed
  // text from the client.
  loop().advance(200);
  drain();
  ASSERT_EQ(other->History()->Count(), otherRows + 1);
  THistoryItem* theirs = other->Entry(otherRows);
  ASSERT_NE(theirs, nullptr);
  // The blanks were removed on the way out: "  hello  " stays in the sender's history and "hello"
  // arrives here.
  EXPECT_EQ(theirs->Text(), u"hello"_s);
  EXPECT_EQ(theirs->UserID(), client->User()->ID());
  // A recipient ID of 0 marks a message to everyone.
  EXPECT_EQ(theirs->ToID(), 0u);
}

TEST_F(ChatPanelActionFixture, ABlankMessageSendsNothing)
{
  TChatRoomInterf* room = lobby();
  TChatPanel* p = chatPanel(*room);
  const qint32 rows = p->History()->Count();
  p->Edit()->SetText(u"   "_s);
  // Called directly, as the button is disabled for a blank text; the handler has to check the text
  // itself.
  p->sendClick();
  EXPECT_EQ(p->History()->Count(), rows);
  // The edit is emptied only by a message that is sent, so the blanks are still there.
  EXPECT_EQ(p->Edit()->GetText(), u"   "_s);
}

enum class TPart { History, Send, Voice };

// A key press on one of the panel's controls, and whether its character should end up in the edit.
struct TTypeRow {
  const char* Name;
  TPart Part;
  // The key's virtual code. It is given apart from Typed because a layout can turn the same key
  // into another letter, as 'D' into the Cyrillic one in the table.
  quint16 Key;
  TShiftState Shift;
  // The character the key produces. Control characters such as 13 or 8, and the space, are left to
  // the control that has the focus.
  char16_t Typed;
  // True when the character must replace the edit's whole text and take the focus there.
  bool Replaces;
};
void PrintTo(const TTypeRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatPanelTyping : public ChatPanelActionFixture, public testing::WithParamInterface<TTypeRow> {};

TEST_P(ChatPanelTyping, ALetterReplacesTheEditsTextAndOtherKeysActWhereTheyAre)
{
  const TTypeRow& row = GetParam();
  TChatRoomInterf* room = lobby();
  TChatPanel* p = chatPanel(*room);
  // A text that no key press could produce, so replaced, extended and untouched can be told apart.
  p->Edit()->SetText(u"started"_s);
  // The casts give the three branches one common type, which the conditional operator needs.
  TCustomControl* part = row.Part == TPart::History ? static_cast<TCustomControl*>(p->History())
                         : row.Part == TPart::Send  ? static_cast<TCustomControl*>(p->SendButton())
                                                    : static_cast<TCustomControl*>(p->VoiceButton());
  part->Obj()->setFocus();
  native(*part).pressKey(row.Key, row.Shift, QChar(row.Typed));
  drain();
  if (row.Replaces) {
    EXPECT_EQ(p->Edit()->GetText(), QString(QChar(row.Typed)));
    // The cursor stands behind the letter with nothing selected, so the next letter is added to it
    // and does not overwrite it.
    EXPECT_EQ(p->Edit()->NativeEdit().selectionStart(), 1);
    EXPECT_EQ(p->Edit()->NativeEdit().selectionLength(), 0);
    EXPECT_TRUE(p->Edit()->Obj()->hasFocus());
  } else {
    EXPECT_EQ(p->Edit()->GetText(), u"started"_s);
    // For the other keys the focus must stay on the pressed control, or Enter and Space would no
    // longer act there.
    EXPECT_FALSE(p->Edit()->Obj()->hasFocus());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    ChatPanelTyping,
    testing::Values(TTypeRow{"LetterOnTheHistory", TPart::History, 'Q', 0, u'q', true},
                    TTypeRow{"CapitalOnTheSendButton", TPart::Send, 'Q', kShiftShift, u'Q', true},
                    TTypeRow{"CyrillicOnTheVoiceButton", TPart::Voice, 'D', 0, u'\u0434', true},
                    TTypeRow{"EnterOnTheHistory", TPart::History, kVkReturn, 0, 13, false},
                    TTypeRow{"SpaceOnTheVoiceButton", TPart::Voice, kVkSpace, 0, 32, false},
                    TTypeRow{"EscapeOnTheHistory", TPart::History, 0x1B, 0, 27, false},
                    TTypeRow{"BackspaceOnTheSendButton", TPart::Send, 0x08, 0, 8, false},
                    TTypeRow{"CtrlLetterOnTheHistory", TPart::History, 'Q', kShiftCtrl, u'q', false},
                    TTypeRow{"AltLetterOnTheSendButton", TPart::Send, 'Q', kShiftAlt, u'q', false}),
    test_rows::TNameFrom<&TTypeRow::Name>());

TEST_F(ChatPanelActionFixture, TypingChangesNothingWhileTheEditIsDisabled)
{
  TChatRoomInterf* room = lobby();
  TChatPanel* p = chatPanel(*room);
  p->Edit()->SetText(u"kept"_s);
  // The panel disables the edit while the local user is invisible.
  p->setInvisible(true);
  QChar typed(u'q');
  p->typeToEdit(typed, 0);
  // The handler can change the character it is given; left as it was, the key still belongs to the
  // control that received it.
  EXPECT_EQ(typed, QChar(u'q'));
  EXPECT_EQ(p->Edit()->GetText(), u"kept"_s);
}

// --- The voice button ---

TEST_F(ChatPanelActionFixture, TheVoiceButtonWithoutARecordingAnnouncesTheHintForThreeSeconds)
{
  TChatRoomInterf* room = lobby();
  TChatPanel* p = chatPanel(*room);
  const QString before = room->GetstatusBar();
  const QString hint = GlobalLang->get(u"hold_button_for_voice"_s, 0, false);
  // A missing text would come back as its key, and the comparison below would then prove nothing
  // about the hint.
  ASSERT_NE(hint, u"hold_button_for_voice"_s);
  p->voiceClick();
  expectShownFor(*room, hint, TChatPanel::kHintMs, before);
}

TEST_F(ChatPanelActionFixture, AHeldVoiceButtonRecordsToEveryoneAndItsClickStops)
{
  auto* room = lobby<TFakeGameRoom>();
  TChatPanel* p = chatPanel(*room);
  EXPECT_TRUE(p->startVoiceRecording());
  EXPECT_EQ(p->VoiceButton()->Caption(), room->LangGet(u"_app_stop"_s));
  // Nothing starts while a recording runs.
  EXPECT_FALSE(p->startVoiceRecording());
  // The same click that announces the hint when nothing is recorded ends a running recording.
  p->voiceClick();
  // The "*" addresses the message to everyone.
  EXPECT_EQ(room->Calls, (QStringList{u"start voice *"_s, u"finish voice"_s}));
  EXPECT_EQ(p->VoiceButton()->Caption(), room->LangGet(u"_app_voice"_s));
  // With the recording finished there is nothing left to stop, and the answer is false.
  EXPECT_FALSE(p->stopVoiceRecording());
}

TEST_F(ChatPanelActionFixture, AVoiceMessageThatDoesNotStartKeepsTheButtonsCaption)
{
  auto* room = lobby<TFakeGameRoom>();
  room->Recordable = false;
  TChatPanel* p = chatPanel(*room);
  const QString caption = p->VoiceButton()->Caption();
  EXPECT_FALSE(p->startVoiceRecording());
  // The caption may change only after the recorder has confirmed the start; otherwise the button
  // would offer to stop a recording that does not exist.
  EXPECT_EQ(p->VoiceButton()->Caption(), caption);
}

} // namespace
} // namespace room_test
