// The annotation routines of the speech bridge over headless native controls: what each
// writes into the record and which events it raises; a missing window is left alone.
#include "media/SpeechBridge.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/TestRowName.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Checks the speech annotation routines by the traces they leave: the record of a headless native
// control and the platform's list of raised events. Each table row pairs one call with the record
// and event names expected afterwards. The parameterized test makes a fresh platform and control,
// runs the call on the control and again on null, then flattens both results to text and compares.
// A separate test covers the setup of the two live regions, which must raise no event.
QString eventName(TAccEvent event)
{
  switch (event) {
  case TAccEvent::NameChange: return u"name"_s;
  case TAccEvent::DescriptionChange: return u"description"_s;
  case TAccEvent::ValueChange: return u"value"_s;
  case TAccEvent::Focus: return u"focus"_s;
  case TAccEvent::LiveRegionChange: return u"live-region"_s;
  }
  return {};
}

struct TAnnotationRow {
  const char* name;
  std::function<void(TNativeControl*)> call;
  const char* record; // name|description|value|role|live setting afterwards
  // Event names in the order they were raised, joined by single spaces; empty when the call must
  // stay silent.
  const char* events;
};
void PrintTo(const TAnnotationRow& row, std::ostream* out)
{
  *out << row.name;
}

const TAnnotationRow kAnnotationRows[] = {
    {"NameSilent", [](TNativeControl* w) { SetAccName(w, u"Deal"_s, false); }, "Deal|||0|0", ""},
    {"NameNotifying", [](TNativeControl* w) { SetAccName(w, u"Deal"_s, true); }, "Deal|||0|0", "name"},
    {"DescriptionSilent", [](TNativeControl* w) { SetAccDescription(w, u"cards"_s, false); }, "|cards||0|0", ""},
    {"DescriptionNotifying",
     [](TNativeControl* w) { SetAccDescription(w, u"cards"_s, true); },
     "|cards||0|0",
     "description"},
    {"ValueAlwaysNotifies", [](TNativeControl* w) { SetAccValue(w, u"7"_s); }, "||7|0|0", "value"},
    {"RoleRaisesNothing", [](TNativeControl* w) { SetAccRole(w, kAccRoleListItem); }, "|||34|0", ""},
    {"LiveSettingAssertive", [](TNativeControl* w) { SetAccLiveSetting(w, 2); }, "|||0|2", ""},
    {"LiveSettingUnknownIsOff",
     [](TNativeControl* w) {
       // Setting 1 first gives the second call something to undo: a final 0 then shows that the
       // unknown value 7 resets the setting and does not just leave it alone.
       SetAccLiveSetting(w, 1);
       SetAccLiveSetting(w, 7);
     },
     "|||0|0",
     ""},
    {"NameAndLiveRegion", [](TNativeControl* w) { NotifyNameAndLiveRegion(w); }, "|||0|0", "name live-region"},
    {"Focus", [](TNativeControl* w) { NotifyFocus(w); }, "|||0|0", "focus"},
};

class SpeechAnnotations : public testing::TestWithParam<TAnnotationRow> {};

TEST_P(SpeechAnnotations, WriteTheRecordAndRaiseWhatIsAsked)
{
  const TAnnotationRow& row = GetParam();
  // A new platform for each row starts with no events, and being declared before the window it
  // outlives it.
  THeadlessGuiPlatform platform;
  const std::unique_ptr<TNativeControl> window = platform.createNativeControl(TNativeKind::Panel);
  row.call(window.get());
  row.call(nullptr); // no window: nothing happens
  const TAccRecord& r = window->accRecord();
  // The fields are joined in a fixed order, so untouched ones show as empty or 0: a role of 34
  // alone gives "|||34|0".
  EXPECT_EQ(QStringList({r.Name, r.Description, r.Value, QString::number(r.Role), QString::number(int(r.LiveSetting))})
                .join(u'|')
                .toStdString(),
            row.record);
  // Read after the null call too, so an event raised for a missing window would show up as an
  // extra name.
  QStringList events;
  for (const auto& entry : platform.accEvents())
    events << eventName(entry.Event);
  EXPECT_EQ(events.join(u' ').toStdString(), row.events);
}

INSTANTIATE_TEST_SUITE_P(Routines,
                         SpeechAnnotations,
                         testing::ValuesIn(kAnnotationRows),
                         test_rows::TNameFrom<&TAnnotationRow::name>());

TEST(SpeechAnnotations, LiveRegionsArePoliteThenAssertive)
{
  THeadlessGuiPlatform platform;
  const std::unique_ptr<TNativeControl> polite = platform.createNativeControl(TNativeKind::StaticText);
  const std::unique_ptr<TNativeControl> assertive = platform.createNativeControl(TNativeKind::StaticText);
  InitLiveRegions(polite.get(), assertive.get());
  EXPECT_EQ(polite->accRecord().LiveSetting, TLiveSetting::Polite);
  EXPECT_EQ(assertive->accRecord().LiveSetting, TLiveSetting::Assertive);
  EXPECT_TRUE(platform.accEvents().empty());
  EXPECT_FALSE(FindJawsWindow());
}

} // namespace
