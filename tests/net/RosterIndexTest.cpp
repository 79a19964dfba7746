// The roster list's index finds the first entry of each JID after any sequence of additions
// and removals, however the entries' hashes collide: each row chooses the hashes, so runs of
// one home slot, runs across the end of the table and growth are reached on purpose, and the
// index is compared with a plain map of the first entry of each JID.
#include "net/RosterIndex.h"
#include "net/XmppRoster.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

struct TIndexed {
  const char* jid;
  size_t hash; // the hash the row indexes and looks the JID up with
};

struct TIndexRow {
  const char* name;
  std::vector<TIndexed> added; // in order; a JID may come twice
  std::vector<const char*> erased;
};

void PrintTo(const TIndexRow& row, std::ostream* out)
{
  *out << row.name;
}

class RosterIndexAgrees : public testing::TestWithParam<TIndexRow> {};

TEST_P(RosterIndexAgrees, WithAMapOfTheFirstEntries)
{
  const TIndexRow& row = GetParam();
  std::vector<std::unique_ptr<TRoster>> entries;
  std::map<QString, size_t> hashes;
  std::map<QString, TRoster*> first;
  TRosterIndex index;
  for (const TIndexed& added : row.added) {
    const QString jid = QString::fromLatin1(added.jid);
    auto& entry = entries.emplace_back(
        std::make_unique<TRoster>(nullptr, QString(), QString(), QStringView(jid), TXMPPSubscribe::csNone));
    index.insert(entry.get(), added.hash);
    hashes.try_emplace(jid, added.hash);
    first.try_emplace(jid, entry.get());
  }
  for (const char* erased : row.erased) {
    const QString jid = QString::fromLatin1(erased);
    index.erase(jid, hashes.at(jid));
    first.erase(jid);
  }
  for (const auto& [jid, hash] : hashes) {
    const auto kept = first.find(jid);
    EXPECT_EQ(index.find(jid, hash), kept == first.end() ? nullptr : kept->second) << jid.toStdString();
  }
}

// The table starts with 16 slots and doubles once more than half would be taken.
const TIndexRow kIndexRows[] = {
    {"apart", {{"a", 1}, {"b", 2}, {"c", 3}}, {"b"}},
    {"one home, the first of its run goes", {{"a", 5}, {"b", 5}, {"c", 5}}, {"a"}},
    {"one home, the middle of its run goes", {{"a", 5}, {"b", 5}, {"c", 5}}, {"b"}},
    {"a run across the end, its first goes", {{"a", 15}, {"b", 15}, {"c", 15}}, {"a"}},
    {"a wrapped entry moves back over the end", {{"a", 14}, {"b", 15}, {"c", 14}}, {"b"}},
    {"a wrapped entry whose home is past the hole stays", {{"a", 14}, {"b", 15}, {"c", 15}}, {"a"}},
    {"an entry at its home behind the hole stays", {{"a", 3}, {"b", 3}, {"c", 5}, {"d", 4}}, {"a"}},
    {"runs of two homes interleaved", {{"a", 7}, {"b", 8}, {"c", 7}, {"d", 8}, {"e", 7}}, {"a", "c"}},
    {"hashes equal in their low bits only", {{"a", 0x10}, {"b", 0x20}, {"c", 0x30}}, {"b"}},
    {"a second entry of a JID is not indexed", {{"a", 9}, {"a", 9}, {"b", 9}}, {"a"}},
    {"an absent JID is not erased", {{"a", 2}, {"b", 2}}, {}},
    {"growth keeps every entry",
     {{"a", 0}, {"b", 16}, {"c", 32}, {"d", 48}, {"e", 1}, {"f", 17}, {"g", 33}, {"h", 49}, {"i", 15}, {"j", 31}},
     {"a", "f", "j"}},
    {"all erased, then none found", {{"a", 4}, {"b", 4}}, {"b", "a"}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         RosterIndexAgrees,
                         testing::ValuesIn(kIndexRows),
                         test_rows::TNameFrom<&TIndexRow::name>());

} // namespace
