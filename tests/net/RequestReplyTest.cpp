// The reply object of a screen's request: which calls reach its callback, with what, and
// when it frees itself.
#include "net/RequestReply.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

struct TDoneRow {
  const char* name;
  TRequestStatus rs;
  bool replyOnFail;
  QString heard; // "<status> <id> <data>" the callback read; '' when it was not called
  bool freed;
};

void PrintTo(const TDoneRow& row, std::ostream* out)
{
  *out << row.name;
}

const TDoneRow kDoneRows[] = {
    {"SuccessCallsBackAndFrees", TRequestStatus::rsSuccess, false, QStringLiteral("1 dlgs/a/say ok"), true},
    {"FailureFreesSilently", TRequestStatus::rsFail, false, QString(), true},
    {"FailureCallsBackWhenAsked", TRequestStatus::rsFail, true, QStringLiteral("2 dlgs/a/say ok"), true},
    {"WaitKeepsTheObject", TRequestStatus::rsWait, true, QString(), false},
};

class RequestDone : public testing::TestWithParam<TDoneRow> {};

TEST_P(RequestDone, CallsBackAndFreesAsListed)
{
  const TDoneRow& row = GetParam();
  QString heard;
  auto* reply = new TRequestReply(
      [&](TRequestReply& sender) {
        heard = QStringLiteral("%1 %2 %3").arg(sender.status()).arg(sender.ID(), sender.Data());
      },
      row.replyOnFail);
  const quint64 serial = reply->objectSerial();
  reply->event()(row.rs, QStringLiteral("dlgs/a/say"), QStringLiteral("ok"));
  EXPECT_EQ(heard, row.heard);
  const bool alive = TObject::liveObject(quintptr(reply), serial) != nullptr;
  EXPECT_EQ(!alive, row.freed);
  if (alive)
    delete reply;
}

INSTANTIATE_TEST_SUITE_P(Table, RequestDone, testing::ValuesIn(kDoneRows), test_rows::TNameFrom<&TDoneRow::name>());

} // namespace
