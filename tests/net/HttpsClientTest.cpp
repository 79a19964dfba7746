// The HTTPS client against the loopback HTTP peer: what it sends, and whom it trusts.
#include "net/HttpsClient.h"
#include "tests/HttpPeer.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The default CA file is static state of THttpsClient, so SetUp sets it anew for each test, and a
// test that chose the rogue CA does not affect the next.
class HttpsClient : public testing::Test {
protected:
  // GoogleTest runs this once per suite; RefusedRequests inherits it and so gets a peer of its
  // own.
  static void SetUpTestSuite() { sPeer = new THttpPeer(); }
  static void TearDownTestSuite()
  {
    THttpsClient::setDefaultCaFile(QString());
    delete sPeer;
  }
  void SetUp() override
  {
    ASSERT_TRUE(sPeer->started());
    THttpsClient::setDefaultCaFile(sPeer->caFile());
  }
  static THttpPeer* sPeer;
};

THttpPeer* HttpsClient::sPeer = nullptr;

TEST_F(HttpsClient, SendsTheServiceUserAgentByteForByte)
{
  QByteArray answer;
  const THttpsClient::TSink sink = [&answer](const char* data, qint64 size) {
    answer.append(data, size);
    return true;
  };
  const THttpsClient::TResult result = THttpsClient().get(sPeer->https() + u"/headers"_s, sink);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  // The peer echoes three headers; the empty referer and auth show that the client sent neither.
  EXPECT_EQ(answer, "referer=;agent=Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0;auth=");
}

TEST_F(HttpsClient, PostsAFormWithItsContentType)
{
  QByteArray answer;
  const THttpsClient::TResult result = THttpsClient().post(
      sPeer->https() + u"/echo"_s, "altauth=1&state=W0", "application/x-www-form-urlencoded", answer);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(answer, "POST|application/x-www-form-urlencoded|altauth=1&state=W0");
}

// Requests the client refuses before or during the handshake.
struct TRefusedRow {
  std::string name;
  QString caFile; // $CA: the peer's CA, $ROGUE: a CA that trusts nothing of it
  QString url;    // $HTTPS and $HTTP: the peer's addresses; $IP_HTTPS: its https one by IP
};

void PrintTo(const TRefusedRow& row, std::ostream* out)
{
  *out << row.name;
}

class RefusedRequests : public HttpsClient, public testing::WithParamInterface<TRefusedRow> {};

TEST_P(RefusedRequests, FailWithoutAnswer)
{
  const TRefusedRow& row = GetParam();
  THttpsClient::setDefaultCaFile(row.caFile == u"$ROGUE"_s ? sPeer->rogueCaFile() : sPeer->caFile());
  QString url = row.url;
  // $HTTP is the beginning of $HTTPS and has to be replaced last, or $HTTPS/text would become the
  // plain address followed by S/text. The IP form is made from a copy, as replace changes its
  // string in place.
  url.replace(u"$IP_HTTPS"_s, QString(sPeer->https()).replace(u"localhost"_s, u"127.0.0.1"_s))
      .replace(u"$HTTPS"_s, sPeer->https())
      .replace(u"$HTTP"_s, sPeer->http());
  // Set by the sink, so the test fails if even one piece of an answer is handed over.
  bool body = false;
  const THttpsClient::TResult result = THttpsClient().get(url, [&body](const char*, qint64) {
    body = true;
    return true;
  });
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_FALSE(body);
}

const TRefusedRow kRefusedRows[] = {
    {"UnknownCertificateAuthority", u"$ROGUE"_s, u"$HTTPS/text"_s},
    {"HostNameNotInTheCertificate", u"$CA"_s, u"$IP_HTTPS/text"_s},
    {"PlainHttp", u"$CA"_s, u"$HTTP/text"_s},
};

INSTANTIATE_TEST_SUITE_P(Rows,
                         RefusedRequests,
                         testing::ValuesIn(kRefusedRows),
                         test_rows::TNameFrom<&TRefusedRow::name>());

} // namespace
