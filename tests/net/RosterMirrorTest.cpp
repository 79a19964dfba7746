// The main thread's roster mirror fed snapshots in the orders the roster events come in: an
// entry changed twice, removed after a change, removed and followed by new ones in its room;
// and an entry a script held dies with its removal even when a new entry takes its room.
#include "net/RosterMirror.h"
#include "tests/TestRowName.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A step: a snapshot applied (key, name, row) or, with an empty name, the key's removal.
struct TMirrorStep {
  quint64 key;
  const char16_t* name;
  qint64 data = 0;
};

struct TMirrorRow {
  const char* name;
  std::vector<TMirrorStep> steps;
  QStringList entries; // "key name row" in the mirror's order
};

void PrintTo(const TMirrorRow& row, std::ostream* out)
{
  *out << row.name;
}

const TMirrorRow kMirrorRows[] = {
    {"an entry changed twice keeps the last snapshot and its own row",
     {{1, u"a", 5}, {2, u"b"}, {1, u"a2", 0}, {1, u"a3", 9}},
     {u"1 a3 5"_qs, u"2 b 0"_qs}},
    {"removal after a change", {{1, u"a"}, {2, u"b"}, {1, u"a2"}, {1, u""}}, {u"2 b 0"_qs}},
    {"removed entries' room taken by new ones, in order",
     {{1, u"a"}, {2, u"b"}, {3, u"c"}, {2, u""}, {1, u""}, {4, u"d"}, {5, u"e"}, {6, u"f"}},
     {u"3 c 0"_qs, u"4 d 0"_qs, u"5 e 0"_qs, u"6 f 0"_qs}},
    {"removal of an unknown key changes nothing", {{1, u"a"}, {7, u""}}, {u"1 a 0"_qs}},
};

class RosterMirrorSteps : public testing::TestWithParam<TMirrorRow> {};

TEST_P(RosterMirrorSteps, HoldsTheSnapshotsInOrder)
{
  TRosterMirror mirror;
  for (const TMirrorStep& step : GetParam().steps) {
    const QString name = QString::fromUtf16(step.name);
    if (name.isEmpty()) {
      mirror.remove(step.key);
      continue;
    }
    TRosterEntry snapshot;
    snapshot.Key = step.key;
    snapshot.Name = name;
    snapshot.JID = name + u"@vynd.test";
    snapshot.Data = step.data;
    mirror.apply(snapshot);
  }
  QStringList entries;
  for (qsizetype i = 0; i < mirror.count(); ++i) {
    const TRoster* e = mirror.at(i);
    EXPECT_EQ(mirror.byKey(e->Key()), e);
    EXPECT_EQ(e->JID(), e->Name() + u"@vynd.test");
    entries += u"%1 %2 %3"_qs.arg(e->Key()).arg(e->Name()).arg(e->Data());
  }
  EXPECT_EQ(entries, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         RosterMirrorSteps,
                         testing::ValuesIn(kMirrorRows),
                         test_rows::TNameFrom<&TMirrorRow::name>());

TEST(RosterMirror, ARemovedEntryIsDeadToScriptsWhenANewOneTakesItsRoom)
{
  TRosterMirror mirror;
  TRosterEntry snapshot;
  snapshot.Key = 1;
  snapshot.Name = u"a"_qs;
  TRoster& first = mirror.apply(snapshot);
  const quintptr address = quintptr(static_cast<TObject*>(&first));
  const quint64 serial = first.objectSerial();
  ASSERT_EQ(TObject::liveObject(address, serial), &first);
  mirror.remove(1);
  EXPECT_EQ(TObject::liveObject(address, serial), nullptr);
  snapshot.Key = 2;
  TRoster& second = mirror.apply(snapshot);
  EXPECT_EQ(TObject::liveObject(address, serial), nullptr);
  EXPECT_EQ(TObject::liveObject(quintptr(static_cast<TObject*>(&second)), second.objectSerial()), &second);
}

} // namespace
