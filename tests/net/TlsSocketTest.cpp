// The TLS channel's own handles: a start of TLS that fails before the handshake and is tried
// again frees what the first attempt made (the sanitizer build's leak check sees it otherwise).
#include "net/TlsSocket.h"

#include "core/CHandle.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace {

// A TCP listener on a free loopback port; the kernel completes connections without accept.
struct TLoopbackListener {
  TFd socket{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  quint16 port = 0;
  TLoopbackListener()
  {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (!socket || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), size) != 0
        || ::listen(socket.get(), 1) != 0
        || ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port = ntohs(address.sin_port);
  }
};

} // namespace

TEST(TlsSocket, AStartRetriedAfterTheTrustStoreFailedLeaksNothing)
{
  const TLoopbackListener listener;
  ASSERT_NE(listener.port, 0);
  const std::atomic<bool> never{false};
  TTlsSocket socket;
  socket.connect(u"127.0.0.1"_s, listener.port, std::chrono::seconds(5), never);
  TTlsOptions options;
  options.names = {u"localhost"_s};
  options.caFile = u"/nonexistent/ca.pem"_s;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      socket.startTls(options, never);
      ADD_FAILURE() << "TLS started";
    } catch (const ESocketError& e) {
      EXPECT_TRUE(e.message().startsWith(u"Cannot load the trusted certificates: "_s)) << e.what();
    }
  }
  EXPECT_TRUE(socket.connected());
  EXPECT_FALSE(socket.encrypted());
  socket.close();
  EXPECT_FALSE(socket.connected());
}
