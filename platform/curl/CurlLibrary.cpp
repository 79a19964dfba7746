// The libcurl functions the program calls, defined here to forward to libcurl opened on first
// use: a program that makes no transfer never loads libcurl nor the libraries it needs, which
// made up a large part of the dynamic linking at start-up.
//
// Each function finds its libcurl counterpart once (any thread; the library is opened under
// the one-time initialisation of a static). When libcurl cannot be opened, each gives the
// failure its interface defines (no handle, CURLE_FAILED_INIT, CURLM_INTERNAL_ERROR) and the
// log says why once.
#include "core/Log.h"

// The definitions below are the functions themselves: libcurl's type-checking macros of the
// same names must not stand in for them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <QString>

#include <dlfcn.h>

#include <cstdarg>

namespace {

// The name the system's libcurl is opened by: the interface version the build compiled against.
constexpr char kLibraryName[] = "libcurl.so.4";

void* openLibrary()
{
  void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    writeLog(QStringLiteral("libcurl could not be opened: ") + QString::fromLocal8Bit(::dlerror()));
  return handle;
}

void* symbol(const char* name)
{
  static void* const library = openLibrary();
  return library ? ::dlsym(library, name) : nullptr;
}

// libcurl's own function of the given name, of the type of ours.
template <typename F> F real(F, const char* name)
{
  return reinterpret_cast<F>(symbol(name));
}

// The one argument after the option, read by the option's type and passed on as that type
// (libcurl's option numbers carry their argument's type in their thousands).
template <typename Handle, typename Option, typename Result>
Result forwardOption(Result (*function)(Handle*, Option, ...), Handle* handle, Option option, va_list args)
{
  if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
    return function(handle, option, va_arg(args, curl_off_t));
  if (option >= CURLOPTTYPE_OBJECTPOINT)
    return function(handle, option, va_arg(args, void*)); // objects, callbacks, blobs
  return function(handle, option, va_arg(args, long));
}

} // namespace

CURLcode curl_global_init(long flags)
{
  static const auto function = real(&curl_global_init, "curl_global_init");
  return function ? function(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void)
{
  static const auto function = real(&curl_easy_init, "curl_easy_init");
  return function ? function() : nullptr;
}

void curl_easy_cleanup(CURL* curl)
{
  static const auto function = real(&curl_easy_cleanup, "curl_easy_cleanup");
  if (function)
    function(curl);
}

// libcurl declares these two with an enum as the last fixed parameter, and this library must
// match its declarations. The standard leaves va_start after a parameter of a promoted type
// undefined; compilers place the variable arguments after an enum parameter as after an int
// (as libcurl itself, built the same way, reads them). Clang warns of it, GCC does not.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
  static const auto function = real(&curl_easy_setopt, "curl_easy_setopt");
  if (!function)
    return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  const CURLcode result = forwardOption(function, curl, option, args);
  va_end(args);
  return result;
}

// Every information item is read through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
  static const auto function = real(&curl_easy_getinfo, "curl_easy_getinfo");
  if (!function)
    return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* target = va_arg(args, void*);
  va_end(args);
  return function(curl, info, target);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

CURLcode curl_easy_perform(CURL* curl)
{
  static const auto function = real(&curl_easy_perform, "curl_easy_perform");
  return function ? function(curl) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code)
{
  static const auto function = real(&curl_easy_strerror, "curl_easy_strerror");
  return function ? function(code) : "libcurl could not be opened";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
  static const auto function = real(&curl_slist_append, "curl_slist_append");
  return function ? function(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
  static const auto function = real(&curl_slist_free_all, "curl_slist_free_all");
  if (function)
    function(list);
}

CURLM* curl_multi_init(void)
{
  static const auto function = real(&curl_multi_init, "curl_multi_init");
  return function ? function() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
  static const auto function = real(&curl_multi_cleanup, "curl_multi_cleanup");
  return function ? function(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl)
{
  static const auto function = real(&curl_multi_add_handle, "curl_multi_add_handle");
  return function ? function(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl)
{
  static const auto function = real(&curl_multi_remove_handle, "curl_multi_remove_handle");
  return function ? function(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
  static const auto function = real(&curl_multi_perform, "curl_multi_perform");
  return function ? function(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready)
{
  static const auto function = real(&curl_multi_poll, "curl_multi_poll");
  return function ? function(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
  static const auto function = real(&curl_multi_info_read, "curl_multi_info_read");
  return function ? function(multi, queued) : nullptr;
}
