// The libzip functions the program calls (archive extraction here, the scripts' zip class in
// scripter/io/), defined here to forward to libzip opened on first use: a start that opens no
// archive never loads libzip nor the libraries it needs (libcrypto and libbz2 among them).
//
// Each function finds its libzip counterpart once (any thread). When libzip cannot be opened,
// each gives the failure libzip defines for it (no archive with ZIP_ER_INTERNAL, -1, null) and
// the log says why once; the texts that describe errors say that libzip is missing.
#include "core/LazyLibrary.h"

#include <zip.h>

namespace {

// The name the system's libzip is opened by: the interface version the build compiled against.
constexpr char kLibraryName[] = "libzip.so.4";
// What error texts say when libzip is missing.
constexpr char kMissing[] = "libzip could not be opened";

// libzip's own function of the given name, of the type of ours.
template <typename F> F real(F ours, const char* name)
{
  return lazyFunction<kLibraryName>(ours, name);
}

} // namespace

zip_t* zip_open(const char* path, int flags, int* errorp)
{
  static const auto function = real(&zip_open, "zip_open");
  if (function)
    return function(path, flags, errorp);
  if (errorp)
    *errorp = ZIP_ER_INTERNAL;
  return nullptr;
}

int zip_close(zip_t* archive)
{
  static const auto function = real(&zip_close, "zip_close");
  return function ? function(archive) : -1;
}

void zip_discard(zip_t* archive)
{
  static const auto function = real(&zip_discard, "zip_discard");
  if (function)
    function(archive);
}

const char* zip_strerror(zip_t* archive)
{
  static const auto function = real(&zip_strerror, "zip_strerror");
  return function ? function(archive) : kMissing;
}

void zip_error_init_with_code(zip_error_t* error, int code)
{
  static const auto function = real(&zip_error_init_with_code, "zip_error_init_with_code");
  if (function)
    function(error, code);
}

void zip_error_fini(zip_error_t* error)
{
  static const auto function = real(&zip_error_fini, "zip_error_fini");
  if (function)
    function(error);
}

const char* zip_error_strerror(zip_error_t* error)
{
  static const auto function = real(&zip_error_strerror, "zip_error_strerror");
  return function ? function(error) : kMissing;
}

zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags)
{
  static const auto function = real(&zip_get_num_entries, "zip_get_num_entries");
  return function ? function(archive, flags) : -1;
}

const char* zip_get_name(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
  static const auto function = real(&zip_get_name, "zip_get_name");
  return function ? function(archive, index, flags) : nullptr;
}

zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags)
{
  static const auto function = real(&zip_name_locate, "zip_name_locate");
  return function ? function(archive, name, flags) : -1;
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat)
{
  static const auto function = real(&zip_stat_index, "zip_stat_index");
  return function ? function(archive, index, flags, stat) : -1;
}

int zip_file_get_external_attributes(
    zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t* opsys, zip_uint32_t* attributes)
{
  static const auto function = real(&zip_file_get_external_attributes, "zip_file_get_external_attributes");
  return function ? function(archive, index, flags, opsys, attributes) : -1;
}

const char* zip_get_archive_comment(zip_t* archive, int* length, zip_flags_t flags)
{
  static const auto function = real(&zip_get_archive_comment, "zip_get_archive_comment");
  return function ? function(archive, length, flags) : nullptr;
}

int zip_set_archive_comment(zip_t* archive, const char* comment, zip_uint16_t length)
{
  static const auto function = real(&zip_set_archive_comment, "zip_set_archive_comment");
  return function ? function(archive, comment, length) : -1;
}

zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
  static const auto function = real(&zip_fopen_index, "zip_fopen_index");
  return function ? function(archive, index, flags) : nullptr;
}

zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t size)
{
  static const auto function = real(&zip_fread, "zip_fread");
  return function ? function(file, buffer, size) : -1;
}

int zip_fclose(zip_file_t* file)
{
  static const auto function = real(&zip_fclose, "zip_fclose");
  return function ? function(file) : -1;
}

const char* zip_file_strerror(zip_file_t* file)
{
  static const auto function = real(&zip_file_strerror, "zip_file_strerror");
  return function ? function(file) : kMissing;
}

zip_source_t* zip_source_buffer(zip_t* archive, const void* data, zip_uint64_t size, int freeWhenDone)
{
  static const auto function = real(&zip_source_buffer, "zip_source_buffer");
  return function ? function(archive, data, size, freeWhenDone) : nullptr;
}

void zip_source_free(zip_source_t* source)
{
  static const auto function = real(&zip_source_free, "zip_source_free");
  if (function)
    function(source);
}

zip_int64_t zip_file_add(zip_t* archive, const char* name, zip_source_t* source, zip_flags_t flags)
{
  static const auto function = real(&zip_file_add, "zip_file_add");
  return function ? function(archive, name, source, flags) : -1;
}
