// A system library opened on first use: see LazyLibrary.h.
#include "core/LazyLibrary.h"

#include "core/Log.h"

#include <QString>

#include <dlfcn.h>

void* TLazyLibrary::symbol(const char* name)
{
  std::call_once(fOpened, [this] {
    // Local: the library's symbols are reached through this handle alone, and none of them
    // takes the place of a symbol of the libraries loaded with the program.
    fHandle = ::dlopen(fFileName, RTLD_NOW | RTLD_LOCAL);
    if (!fHandle)
      writeLog(QStringLiteral("%1 could not be opened: %2")
                   .arg(QString::fromLatin1(fFileName), QString::fromLocal8Bit(::dlerror())));
  });
  return fHandle ? ::dlsym(fHandle, name) : nullptr;
}
