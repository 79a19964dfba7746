// The scripts' HTTP client against a loopback peer (tools/testpeers/http_peer.py) that the
// suite starts and stops itself: methods, bodies, status codes, headers, the time-out, the
// size cap, redirects, credentials, and certificate checks over https with a test CA.
#include "scripter/web/HtInetClient.h"
#include "core/Exception.h"
#include "scripter/ScriptParser.h"
#include "tests/app/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 15000;

QString peersDir()
{
  return QDir::cleanPath(QStringLiteral(VYND_TEST_DATA "/../../../tools/testpeers"));
}

QStringList environment()
{
  QStringList list;
  for (char** e = environ; *e; ++e)
    list += QString::fromLocal8Bit(*e);
  return list;
}

class HtInetClientTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    sDir = new QTemporaryDir();
    const QString dir = sDir->path();
    TChildProcess certificates(u"/bin/sh"_s, {peersDir() + u"/make_test_ca.sh"_s, dir, u"localhost"_s}, environment());
    ASSERT_TRUE(certificates.finished(kStartTimeoutMs) && certificates.exitCode() == 0);
    const QString portFile = dir + u"/port"_s;
    sPeer = new TChildProcess(u"/usr/bin/python3"_s,
                              {peersDir() + u"/http_peer.py"_s,
                               u"--port-file"_s,
                               portFile,
                               u"--cert"_s,
                               dir + u"/server.pem"_s,
                               u"--key"_s,
                               dir + u"/server.key"_s},
                              environment());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (!QFile::exists(portFile) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QFile file(portFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the HTTP peer did not start";
    const QList<QByteArray> ports = file.readAll().split(' ');
    sHttp = u"http://127.0.0.1:%1"_s.arg(QString::fromLatin1(ports.value(0)));
    sHttps = u"https://localhost:%1"_s.arg(QString::fromLatin1(ports.value(1)));
    THtInetClient::SetCaFile(dir + u"/ca.pem"_s);
  }
  static void TearDownTestSuite()
  {
    THtInetClient::SetCaFile(QString());
    delete sPeer;
    sPeer = nullptr;
    delete sDir;
    sDir = nullptr;
  }

  // Runs script with the variables http and https holding the peer's base addresses (and
  // httpauth with a user in it, httpsip by address rather than by name); the
  // error message when it raised, else the empty text.
  static QString run(THtScriptParser& engine)
  {
    engine.SetVar(u"http"_s, TVariant(sHttp));
    engine.SetVar(u"https"_s, TVariant(sHttps));
    engine.SetVar(u"httpauth"_s, TVariant(QString(sHttp).replace(u"http://"_s, u"http://ann:pw@"_s)));
    engine.SetVar(u"httpsip"_s, TVariant(QString(sHttps).replace(u"localhost"_s, u"127.0.0.1"_s)));
    try {
      engine.Run();
    } catch (const Exception& e) {
      return e.message();
    }
    return QString();
  }

  static QString seen()
  {
    THtInetClient client;
    return client.Get(sHttp + u"/seen"_s);
  }

  // Lets the peer answer a request for "/slow" (held until then).
  static void releaseSlow()
  {
    THtInetClient client;
    client.Get(sHttp + u"/release"_s);
  }

  static QTemporaryDir* sDir;
  static TChildProcess* sPeer;
  static QString sHttp, sHttps;
};

QTemporaryDir* HtInetClientTest::sDir = nullptr;
TChildProcess* HtInetClientTest::sPeer = nullptr;
QString HtInetClientTest::sHttp, HtInetClientTest::sHttps;

// What scripts get back from each method, and the status and type they can read after.
TEST_F(HtInetClientTest, MethodsBodiesAndStatusCodes)
{
  struct TCase {
    QString Script; // sets r (the result) with c, a fresh client
    TVariant Result;
    qint32 Code;
    QString Type;
  };
  const TCase cases[] = {
      {u"r := c.Get(http + '/text');"_s,
       TVariant(u"h\u00e9llo \u043c\u0438\u0440"_s),
       200,
       u"text/plain; charset=utf-8"_s},
      {u"r := c.Get(https + '/text');"_s,
       TVariant(u"h\u00e9llo \u043c\u0438\u0440"_s),
       200,
       u"text/plain; charset=utf-8"_s},
      {u"r := c.Get(http + '/latin1');"_s, TVariant(u"caf\u00e9"_s), 200, u"text/plain; charset=ISO-8859-1"_s},
      {u"r := c.Get(http + '/status/404');"_s, TVariant(u"status 404"_s), 404, u"text/plain; charset=utf-8"_s},
      {u"r := c.Get(http + '/status/500');"_s, TVariant(u"status 500"_s), 500, u"text/plain; charset=utf-8"_s},
      {u"r := c.Post(http + '/echo', 'a=1&b=\u00e9', 'application/x-www-form-urlencoded');"_s,
       TVariant(u"POST|application/x-www-form-urlencoded|a=1&b=\u00e9"_s),
       200,
       u"text/plain; charset=utf-8"_s},
      {u"c.ContentType := 'text/xml'; r := c.Post(http + '/echo', '<a/>');"_s,
       TVariant(u"POST|text/xml|<a/>"_s),
       200,
       u"text/plain; charset=utf-8"_s},
      {u"r := c.Delete(http + '/echo');"_s, TVariant(u"DELETE||"_s), 200, u"text/plain; charset=utf-8"_s},
      {u"r := c.Delete(http + '/echo', 'id=7', 'text/plain');"_s,
       TVariant(u"DELETE|text/plain|id=7"_s),
       200,
       u"text/plain; charset=utf-8"_s},
      {u"b := c.GetBytes(http + '/bytes'); r := Length(b) * 1000 + b[255];"_s,
       TVariant(qint32(256255)),
       200,
       u"application/octet-stream"_s},
      // A line break in the content type cannot add a header of the script's choosing.
      {u"r := c.Post(http + '/echo', 'x', 'text/plain' + #13#10 + 'X-Evil: 1');"_s,
       TVariant(u"POST|text/plain|x"_s),
       200,
       u"text/plain; charset=utf-8"_s},
  };
  for (const TCase& c : cases) {
    THtScriptParser engine(u"c := THtInetClient.Create; "_s + c.Script
                           + u" code := c.ResponseCode; t := c.ResponseContentType;"_s);
    EXPECT_EQ(run(engine), QString()) << c.Script.toStdString();
    EXPECT_EQ(engine.GetVar(u"r"_s), c.Result) << c.Script.toStdString();
    EXPECT_EQ(engine.GetVar(u"code"_s), TVariant(c.Code)) << c.Script.toStdString();
    EXPECT_EQ(engine.GetVar(u"t"_s), TVariant(c.Type)) << c.Script.toStdString();
  }
}

TEST_F(HtInetClientTest, RefererAgentAndCredentialsReachTheServerOverHttps)
{
  THtScriptParser engine(u"c := THtInetClient.Create; c.Referer := 'https://vynd.test/a';"
                         "c.User := 'ann'; c.Password := 's3cret'; r := c.Get(https + '/headers');"_s);
  EXPECT_EQ(run(engine), QString());
  // "ann:s3cret" in Base64.
  EXPECT_EQ(engine.GetVar(u"r"_s), TVariant(u"referer=https://vynd.test/a;agent=Vynd;auth=Basic YW5uOnMzY3JldA=="_s));
}

// Every request that must not happen fails with its reason, and the peer never sees it
// (or, for redirects, never sees the second leg).
TEST_F(HtInetClientTest, RefusedRequestsFailWithTheirReasonAndSendNothing)
{
  struct TCase {
    QString Script;
    QString Error; // the start of the message
    QString NotSeen;
  };
  const TCase cases[] = {
      {u"c.User := 'ann'; c.Password := 'pw'; c.Get(http + '/headers?plain');"_s,
       u"User and password are sent over https only: http://127.0.0.1:"_s,
       u"GET /headers?plain"_s},
      {u"c.Get(httpauth + '/headers?inurl');"_s,
       u"User and password are sent over https only: http://127.0.0.1:"_s,
       u"GET /headers?inurl"_s},
      {u"c.Get('file:///etc/passwd');"_s,
       u"Only http and https addresses are allowed: file:///etc/passwd"_s,
       QString()},
      {u"c.Get('ftp://127.0.0.1/x');"_s, u"Only http and https addresses are allowed: ftp://127.0.0.1/x"_s, QString()},
      {u"c.Get(http + '/redirect?to=file:///etc/passwd');"_s, u"HTTP request failed: "_s, QString()},
      {u"c.Get(http + '/redirect?to=ftp://127.0.0.1/x');"_s, u"HTTP request failed: "_s, QString()},
      // With credentials, a redirect from https down to http is not followed.
      {u"c.User := 'ann'; c.Password := 'pw'; c.Get(https + '/redirect?to=' + http + '/headers?down');"_s,
       u"HTTP request failed: "_s,
       u"GET /headers?down"_s},
      {u"c.TimeOut := 500; c.Get(http + '/slow');"_s, u"HTTP request failed: "_s, QString()},
      {u"c.Get(http + '/big?mib=65');"_s,
       u"HTTP request failed: the response is larger than 67108864 bytes"_s,
       QString()},
      {u"c.Get('http://127.0.0.1:1/');"_s, u"HTTP request failed: "_s, QString()},
  };
  for (const TCase& c : cases) {
    THtScriptParser engine(u"c := THtInetClient.Create; "_s + c.Script);
    const QString error = run(engine);
    EXPECT_TRUE(error.startsWith(c.Error)) << c.Script.toStdString() << " -> " << error.toStdString();
    EXPECT_FALSE(error.contains(u"pw"_s)) << error.toStdString();
    if (!c.NotSeen.isEmpty()) {
      EXPECT_FALSE(seen().contains(c.NotSeen)) << c.Script.toStdString() << " -> " << error.toStdString();
    }
  }
}

TEST_F(HtInetClientTest, HttpsVerifiesTheChainAndTheHostName)
{
  // 127.0.0.1 is not a name of the certificate; localhost is.
  THtScriptParser wrongName(u"c := THtInetClient.Create; c.Get(httpsip + '/text');"_s);
  EXPECT_TRUE(run(wrongName).startsWith(u"HTTP request failed: "_s));

  THtInetClient::SetCaFile(sDir->path() + u"/rogue-ca.pem"_s);
  THtScriptParser untrusted(u"c := THtInetClient.Create; c.Get(https + '/text');"_s);
  EXPECT_TRUE(run(untrusted).startsWith(u"HTTP request failed: "_s));
  THtInetClient::SetCaFile(sDir->path() + u"/ca.pem"_s);
}

// Another thread of the engine frees the client while its request waits with the engine's
// lock let go: the request then fails instead of writing into the freed client.
TEST_F(HtInetClientTest, AClientFreedDuringItsRequestFailsTheRequest)
{
  THtScriptParser engine(QString{});
  auto* client = new THtInetClient;
  client->fCallingEngine = &engine;
  std::promise<void> holding;
  QString error;
  std::thread requester([&] {
    const std::lock_guard guard(engine.Lock());
    holding.set_value();
    try {
      client->Get(sHttp + u"/slow"_s);
    } catch (const Exception& e) {
      error = e.message();
    }
  });
  std::thread freer([&] {
    holding.get_future().wait();
    {
      const std::lock_guard guard(engine.Lock()); // taken once the request lets go of it
      delete client;
    }
    releaseSlow(); // the answer comes only now, after the free
  });
  freer.join();
  requester.join();
  EXPECT_TRUE(error.startsWith(u"HTTP request failed: "_s)) << error.toStdString();
}

} // namespace
