// The history's sentences in English and Russian: each kind of entry about members of each
// gender and about the local user, the join's viewer and chat parts, the version suffix a
// developer reads, invisibility with its count, a transliterated name and an entry without a
// user.
#include "appcore/CoreGlobals.h"
#include "lang/CustomLang.h"
#include "tests/TestRowName.h"
#include "tests/rooms/ChatPanelFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace room_test {
namespace {

// The fixture members: Boris (male), Clara (female), Robo (neuter).
struct TMembers {
  // The room's own user; his entries are worded in the second person, as in "You joined…".
  TUser* Me;
  // Also carries the language and version that the developer's suffix shows.
  TUser* Boris;
  TUser* Clara;
  TUser* Robo;
};

// One sentence to check: the test selects Lang, opens a lobby, lets Add put one entry into the
// history and compares the text of the returned row with Expected.
struct TCaptionRow {
  const char* Name;
  // Compared with the names GlobalLang gives its languages, here "en" or "ru".
  const char* Lang;
  // Adds the entry (quietly) and returns its row.
  std::function<qint32(TChatPanel&, TMembers&)> Add;
  // "%p" stands for the member's platform.
  QString Expected;
};
void PrintTo(const TCaptionRow& row, std::ostream* out)
{
  *out << row.Name;
}

// The second argument false adds the entry without announcing it. A null user is allowed and reads
// as "Someone".
qint32 joined(TChatPanel& p, TUser* u)
{
  return p.addUserConnected(u, false);
}
qint32 left(TChatPanel& p, TUser* u)
{
  return p.addUserDisconnected(u, false);
}
// Sets the user's state before adding the entry, because the sentence is made from that state. The
// last number of aCaps is the count: 3 reads as №4, one more than the count held, while 255 shows
// no number.
qint32 invisible(TChatPanel& p, TUser* me, bool aInvisible, const QString& aCaps)
{
  me->SetInvisible(aInvisible);
  me->SetResources(aCaps);
  return p.addInvisibleChanged(me, false);
}

const TCaptionRow kRows[] = {
    // Joined and left, each gender and the local user.
    {"JoinedMale", "en", [](TChatPanel& p, TMembers& m) { return joined(p, m.Boris); }, u"Boris joined…"_s},
    {"JoinedMaleRu", "ru", [](TChatPanel& p, TMembers& m) { return joined(p, m.Boris); }, u"Boris вошёл…"_s},
    {"JoinedFemaleRu", "ru", [](TChatPanel& p, TMembers& m) { return joined(p, m.Clara); }, u"Clara вошла…"_s},
    {"JoinedNeuterRu", "ru", [](TChatPanel& p, TMembers& m) { return joined(p, m.Robo); }, u"Robo вошло…"_s},
    {"JoinedMe", "en", [](TChatPanel& p, TMembers& m) { return joined(p, m.Me); }, u"You joined…"_s},
    {"JoinedMeRu", "ru", [](TChatPanel& p, TMembers& m) { return joined(p, m.Me); }, u"Вы вошли…"_s},
    {"LeftMale", "en", [](TChatPanel& p, TMembers& m) { return left(p, m.Boris); }, u"Boris left…"_s},
    {"LeftFemaleRu", "ru", [](TChatPanel& p, TMembers& m) { return left(p, m.Clara); }, u"Clara вышла…"_s},
    {"LeftMeRu", "ru", [](TChatPanel& p, TMembers& m) { return left(p, m.Me); }, u"Вы вышли…"_s},
    // A viewer with the chat off.
    {"JoinedViewerChatOff",
     "en",
     [](TChatPanel& p, TMembers& m) {
       // A "player" of 0 makes the member a viewer. Both parameters are set before the entry is
       // added, so that the join's sentence takes in the viewer and the chat part.
       setPublic(*m.Boris, u"player"_s, TVariant(qint32(0)));
       setPublic(*m.Boris, u"chat"_s, TVariant(false));
       return joined(p, m.Boris);
     },
     u"Boris joined and became a viewer and turned the chat off…"_s},
    {"JoinedViewerChatOffRu",
     "ru",
     [](TChatPanel& p, TMembers& m) {
       // The same state for a female member: the Russian verbs of all three parts must agree with
       // her gender.
       setPublic(*m.Clara, u"player"_s, TVariant(qint32(0)));
       setPublic(*m.Clara, u"chat"_s, TVariant(false));
       return joined(p, m.Clara);
     },
     u"Clara вошла и стала зрителем и выключила чат…"_s},
    // The developer's suffix: Lang, the version's low byte and the platform.
    {"JoinedSeenByRole4",
     "en",
     [](TChatPanel& p, TMembers& m) {
       // Role 4 gets the suffix and role 3 in the next row does not, which pins the limit between
       // them. The suffix describes Boris, the one who joined: "de" is his Lang and 7 the low byte
       // of his version 0x0307.
       m.Me->SetRole(4);
       return joined(p, m.Boris);
     },
     u"Boris joined de.7.%p…"_s},
    {"JoinedSeenByRole3",
     "en",
     [](TChatPanel& p, TMembers& m) {
       // One role below the limit: the plain sentence, although Boris has the same language and
       // version.
       m.Me->SetRole(3);
       return joined(p, m.Boris);
     },
     u"Boris joined…"_s},
    // Messages.
    {"Text",
     "en",
     [](TChatPanel& p, TMembers& m) { return p.addTextMessage(m.Boris, nullptr, u"  hi there "_s, false); },
     u"Boris:   hi there "_s},
    {"TextMeRu",
     "ru",
     [](TChatPanel& p, TMembers& m) { return p.addTextMessage(m.Me, nullptr, u"привет"_s, false); },
     u"Вы: привет"_s},
    {"VoiceFemaleRu",
     "ru",
     [](TChatPanel& p, TMembers& m) { return p.addVoiceMessage(m.Clara, nullptr, u"*"_s, true, true, false); },
     u"Clara отправила голосовое сообщение…"_s},
    {"Voice",
     "en",
     [](TChatPanel& p, TMembers& m) { return p.addVoiceMessage(m.Boris, nullptr, u"*"_s, true, true, false); },
     u"Boris sent a voice message…"_s},
    // Viewer and chat changes.
    {"ViewerOnlyRu",
     "ru",
     [](TChatPanel& p, TMembers& m) {
       // The entry itself does not say which way the change went; the member's "player" does. With
       // 0 she became a viewer, while the PlayerAgain row leaves the parameter alone and reads as
       // a player.
       setPublic(*m.Clara, u"player"_s, TVariant(qint32(0)));
       return p.addViewerOnlyChanged(m.Clara, false);
     },
     u"Clara стала зрителем…"_s},
    {"PlayerAgain",
     "en",
     [](TChatPanel& p, TMembers& m) { return p.addViewerOnlyChanged(m.Boris, false); },
     u"Boris became a player…"_s},
    {"ChatOnMeRu",
     "ru",
     [](TChatPanel& p, TMembers& m) { return p.addChatChanged(m.Me, false); },
     u"Вы включили чат…"_s},
    {"ChatOff",
     "en",
     [](TChatPanel& p, TMembers& m) {
       // As with the viewer change, the direction comes from the member's state: false reads as
       // turned off, and the ChatOnMeRu row, which sets nothing, reads as turned on.
       setPublic(*m.Boris, u"chat"_s, TVariant(false));
       return p.addChatChanged(m.Boris, false);
     },
     u"Boris turned the chat off…"_s},
    // Invisibility: the month's count shown below 255.
    {"InvisibleCaps3",
     "en",
     [](TChatPanel& p, TMembers& m) { return invisible(p, m.Me, true, u"0.0.0.0.3"_s); },
     u"You became invisible №4…"_s},
    {"InvisibleCaps3Ru",
     "ru",
     [](TChatPanel& p, TMembers& m) { return invisible(p, m.Me, true, u"0.0.0.0.3"_s); },
     u"Вы стали невидимыми №4…"_s},
    {"InvisibleCaps255",
     "en",
     [](TChatPanel& p, TMembers& m) { return invisible(p, m.Me, true, u"0.0.0.0.255"_s); },
     u"You became invisible…"_s},
    {"Visible",
     "en",
     [](TChatPanel& p, TMembers& m) { return invisible(p, m.Me, false, u"0.0.0.0.3"_s); },
     u"You became visible…"_s},
    // No user.
    {"Someone", "en", [](TChatPanel& p, TMembers&) { return joined(p, nullptr); }, u"Someone joined…"_s},
    {"SomeoneRu", "ru", [](TChatPanel& p, TMembers&) { return joined(p, nullptr); }, u"Кто-то вошёл…"_s},
};

class ChatPanelCaptions : public ChatPanelFixture, public testing::WithParamInterface<TCaptionRow> {
protected:
  // Selects the language by its code, going through the list because init takes an index. A code
  // that is not in the list leaves the current language as it is.
  static void useLanguage(const char* aCode)
  {
    for (qint32 i = 0; i < GlobalLang->GetCount(); ++i)
      if (GlobalLang->nameFromIndex(i) == QLatin1StringView(aCode)) {
        // A failed ASSERT leaves this helper, but the test that called it goes on.
        ASSERT_TRUE(GlobalLang->init(i));
      }
  }
};

TEST_P(ChatPanelCaptions, ReadAsTheTableSays)
{
  const TCaptionRow& row = GetParam();
  // Chosen before the lobby opens, so that the room and its panel are made in this language as
  // well.
  useLanguage(row.Lang);
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  // The braces evaluate from left to right, so Boris, Clara and Robo join in this order, with
  // genders 0, 1 and 2. Their own joins are recorded too, which is why the test uses the row Add
  // returns and not a fixed number.
  TMembers members{
      room->User(), member(*room, 7, u"Boris"_s, 0), member(*room, 8, u"Clara"_s, 1), member(*room, 9, u"Robo"_s, 2)};
  // Fixed, so that the sentences about the local user do not depend on the gender his account
  // happens to have.
  members.Me->SetGender(0);
  members.Boris->SetLang(u"de"_s);
  // The high byte 3 differs from the low byte 7, so a suffix made from the wrong byte would show.
  members.Boris->SetVersion(0x0307);
  const qint32 added = row.Add(panel, members);
  ASSERT_GE(added, 0);
  QString expected = row.Expected;
  // The platform is taken from the member at run time, so the table holds on whichever platform
  // the tests run. Expected texts without the mark stay as they are.
  expected.replace(u"%p"_s, members.Boris->Platform());
  EXPECT_EQ(panel.History()->GetItem(added), expected);
  // GlobalLang is shared by the tests of the process, so English is put back for those that
  // follow.
  useLanguage("en");
}

INSTANTIATE_TEST_SUITE_P(Captions,
                         ChatPanelCaptions,
                         testing::ValuesIn(kRows),
                         test_rows::TNameFrom<&TCaptionRow::Name>());

TEST_F(ChatPanelFixture, ACyrillicNameIsTransliteratedWhileTheSettingIsOn)
{
  // The setting may be missing from the test's configuration; it is then added as a local boolean
  // before it is turned on.
  TConfigSection* init = Conf->get(u"init");
  TConfigParam* setting = init->find(u"translit_symbols");
  if (!setting)
    setting = init->addLocalParam(u"translit_symbols"_s, TConfigParamType::cpBool, false, true);
  setting->SetValue(TVariant(true));
  // The expected sentence is English, so the language is selected here and not taken over from an
  // earlier test.
  for (qint32 i = 0; i < GlobalLang->GetCount(); ++i)
    if (GlobalLang->nameFromIndex(i) == u"en"_s) {
      ASSERT_TRUE(GlobalLang->init(i));
    }
  TChatRoomInterf* room = doneLobby();
  TChatPanel& panel = *chatPanel(*room);
  // The expected name comes from the program's own transliteration, so the test checks that the
  // caption uses it, not how single letters are mapped.
  const QString latin = GlobalLang->translit(u"Борис"_s);
  const qint32 row = panel.addUserConnected(member(*room, 7, u"Борис"_s), false);
  // Turned off before the checks, so a failed one cannot leave the shared setting on. The row is
  // read after this, so the entry has to keep the name as it was written when it was added.
  setting->SetValue(TVariant(false));
  // Without this and the next check, a transliteration that returned its input or nothing could
  // still match the caption.
  EXPECT_NE(latin, u"Борис"_s);
  EXPECT_FALSE(latin.isEmpty());
  EXPECT_EQ(panel.History()->GetItem(row), latin + u" joined…"_s);
}

} // namespace
} // namespace room_test
