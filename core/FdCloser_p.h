// TFdCloser: closes a file descriptor when its scope ends (core's own helper).
#pragma once

#include <unistd.h>

class TFdCloser {
public:
  explicit TFdCloser(int fd) : fFd(fd) {}
  ~TFdCloser() { ::close(fFd); }
  TFdCloser(const TFdCloser&) = delete;
  TFdCloser& operator=(const TFdCloser&) = delete;

private:
  int fFd;
};
