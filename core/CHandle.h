// Owners of what C libraries and the system hand out: library objects (TCHandle) and file
// descriptors (TFd), one family with one interface.
#pragma once

#include <cstdlib>
#include <memory>
#include <utility>

#include <unistd.h>

// The deleter of TCHandle: the library's own free function. std::unique_ptr calls it only on a
// handle that is not null; its result, where it has one (BIO_free, zip_fclose), is dropped, as
// nothing can be done about a handle that failed to free.
template <auto Free> struct TCFree {
  template <typename T> void operator()(T* handle) const noexcept { Free(handle); }
};

// An owning pointer to an object of a C library, freed by the function that library gives for
// it: TCHandle<SSL_CTX, SSL_CTX_free>, TCHandle<zip_t, zip_discard>. It is a std::unique_ptr
// (move-only; get, release, reset), as small as a raw pointer since its deleter holds nothing,
// so the type of a member or local says who owns the handle and which function frees it, and
// an early return or an exception cannot leak it. Every handle the program takes from a C
// library (OpenSSL, libzip, xcb replies and, later, OpenAL, libsndfile and speechd) is held by
// one; a raw pointer to such an object is always borrowed (an xcb connection Qt owns, the
// memory buffers an SSL object owns).
template <typename T, auto Free> using TCHandle = std::unique_ptr<T, TCFree<Free>>;

// The free function of memory a C library hands over to be released with free() (xcb replies
// and errors): std::free itself may not be named as a template argument.
inline void freeCMemory(void* memory) noexcept
{
  std::free(memory);
}

// An owning file descriptor, closed when its owner goes. The same interface as TCHandle (get,
// release, reset, move-only), but a class of its own: a descriptor is an int whose empty value
// is -1, not a pointer, and a std::unique_ptr over it would need a pointer-like stand-in.
class TFd {
public:
  TFd() noexcept = default;
  explicit TFd(int fd) noexcept : fFd(fd) {}
  TFd(TFd&& other) noexcept : fFd(other.release()) {}
  TFd& operator=(TFd&& other) noexcept
  {
    reset(other.release());
    return *this;
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() { reset(); }

  int get() const noexcept { return fFd; }
  explicit operator bool() const noexcept { return fFd >= 0; }
  // Gives the descriptor up without closing it (to an owner that closes it, like fdopendir).
  int release() noexcept { return std::exchange(fFd, -1); }
  // Closes the descriptor held, if any, and holds fd.
  void reset(int fd = -1) noexcept
  {
    if (const int old = std::exchange(fFd, fd); old >= 0)
      ::close(old);
  }

private:
  int fFd = -1;
};
