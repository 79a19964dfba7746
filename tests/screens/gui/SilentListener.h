// A loopback listener that never answers: a download from it waits until it is cancelled.
#pragma once

#include <QString>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace screen_test {

class TSilentListener {
public:
  TSilentListener()
  {
    fFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fFd >= 0 && ::bind(fFd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fFd, 1) == 0
        && ::getsockname(fFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      fPort = ntohs(address.sin_port);
  }
  ~TSilentListener()
  {
    if (fFd >= 0)
      ::close(fFd);
  }
  TSilentListener(const TSilentListener&) = delete;
  TSilentListener& operator=(const TSilentListener&) = delete;

  bool listening() const { return fPort != 0; }
  // An HTTPS address of aPath ("/file") on the listener.
  QString url(const QString& aPath) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(fPort).arg(aPath); }

private:
  int fFd = -1;
  quint16 fPort = 0;
};

} // namespace screen_test
