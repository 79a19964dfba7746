// A system library opened when one of its functions is first called rather than loaded with
// the program: the program defines the functions it calls of such a library itself, each
// forwarding to the library's own (CryptoLibrary.cpp, ZipLibrary.cpp). A start that calls
// none of them never maps the library nor the libraries it needs, and the dynamic linker
// neither relocates them nor looks their symbols up.
//
// Any thread: the library is opened once, under std::call_once.
#pragma once

#include <mutex>

class TLazyLibrary {
public:
  // fileName: what dlopen takes, naming the interface version the build compiled against
  // ("libzip.so.4").
  explicit TLazyLibrary(const char* fileName) : fFileName(fileName) {}
  TLazyLibrary(const TLazyLibrary&) = delete;
  TLazyLibrary& operator=(const TLazyLibrary&) = delete;

  // The library's symbol of that name, opening the library on the first call; null when the
  // library cannot be opened (the log then says why, once) or has no such symbol.
  void* symbol(const char* name);

  // The library's function of the given name and of the type of `ours` (the program's
  // forwarding definition of it), or null.
  template <typename F> F function(F /*ours*/, const char* name) { return reinterpret_cast<F>(symbol(name)); }

private:
  const char* fFileName;
  std::once_flag fOpened;
  void* fHandle = nullptr;
};

// The library of that file name, one for the whole program, opened on first use.
template <const char* FileName> TLazyLibrary& lazyLibrary()
{
  static TLazyLibrary library(FileName);
  return library;
}

// The function of that name of the library of that file name, of the type of `ours` (the
// program's forwarding definition of it), or null: see TLazyLibrary::function.
template <const char* FileName, typename F> F lazyFunction(F ours, const char* name)
{
  return lazyLibrary<FileName>().function(ours, name);
}
