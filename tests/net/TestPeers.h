// Helpers of the tests that talk to real peers on loopback: those of every peer test
// (tests/PeerProcesses.h), and a TXmpp over real sockets driven until a condition holds.
#pragma once

#include "net/TlsSocket.h"
#include "net/Xmpp.h"
#include "tests/PeerProcesses.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testpeers {

// How long a whole exchange may take.
constexpr int kExchangeTimeoutMs = 15000;

// A TXmpp over real sockets with its events recorded.
struct TClient {
  TClient(const QString& caFile, const QStringList& tlsNames, quint16 port)
  {
    TXmppOptions options;
    options.domain = QStringLiteral("vynd.test");
    options.tlsNames = tlsNames;
    options.trustedSenders = QStringList{QStringLiteral("vynd.test")};
    options.caFile = caFile;
    options.probePort = freePort();
    xmpp = std::make_unique<TXmpp>(options, network, nullptr);
    xmpp->Host = QStringLiteral("vynd.test");
    xmpp->Port = QString::number(port);
    xmpp->IP = QStringLiteral("127.0.0.1");
    xmpp->OnError = [this](TXmpp&, int code, const QString& text) {
      events += QStringLiteral("error %1 %2").arg(code).arg(text);
    };
    xmpp->OnLogout = [this](TXmpp& x, bool autoAuthorize) {
      events += QStringLiteral("logout %1 in %2").arg(autoAuthorize).arg(int(x.ReadyState()));
    };
    xmpp->OnReqOn =
        [this](TXmpp&, const QString& id, const QString& from, const QString& msg, const QString& type, TDateTime) {
          events += QStringLiteral("reqon %1|%2|%3|%4").arg(id, from, msg, type);
        };
  }

  // Runs reading passes until `condition` holds; false on time-out.
  bool runUntil(const std::function<bool()>& condition, int timeoutMs = kExchangeTimeoutMs)
  {
    return waitFor(
        [&] {
          xmpp->CheckReply();
          return condition();
        },
        timeoutMs);
  }

  bool hasEvent(const QString& event) const { return events.contains(event); }

  TTlsNetwork network;
  QStringList events;
  std::unique_ptr<TXmpp> xmpp; // last: its destructor still raises events
};

} // namespace testpeers
