// The libssl functions the TLS channel calls (TlsSocket.cpp), defined here to forward to libssl
// opened on first use: a start that connects nowhere (an offline start) never loads libssl.
// libssl opens libcrypto, which the program's libcrypto functions (core/CryptoLibrary.cpp)
// then find loaded.
//
// Each function finds its libssl counterpart once (any thread). When libssl cannot be opened,
// each gives the failure OpenSSL defines for it (null, 0, -1, SSL_ERROR_SSL) and the log says
// why once; the channel then reports a TLS failure.
#include "core/LazyLibrary.h"

#include <openssl/ssl.h>

namespace {

// The name the system's libssl is opened by: the interface version the build compiled against.
constexpr char kLibraryName[] = "libssl.so.3";

// libssl's own function of the given name, of the type of ours.
template <typename F> F real(F ours, const char* name)
{
  return lazyFunction<kLibraryName>(ours, name);
}

} // namespace

const SSL_METHOD* TLS_client_method(void)
{
  static const auto function = real(&TLS_client_method, "TLS_client_method");
  return function ? function() : nullptr;
}

SSL_CTX* SSL_CTX_new(const SSL_METHOD* meth)
{
  static const auto function = real(&SSL_CTX_new, "SSL_CTX_new");
  return function ? function(meth) : nullptr;
}

void SSL_CTX_free(SSL_CTX* ctx)
{
  static const auto function = real(&SSL_CTX_free, "SSL_CTX_free");
  if (function)
    function(ctx);
}

// SSL_CTX_set_min_proto_version and SSL_CTX_set_max_proto_version are this call.
long SSL_CTX_ctrl(SSL_CTX* ctx, int cmd, long larg, void* parg)
{
  static const auto function = real(&SSL_CTX_ctrl, "SSL_CTX_ctrl");
  return function ? function(ctx, cmd, larg, parg) : 0;
}

void SSL_CTX_set_verify(SSL_CTX* ctx, int mode, SSL_verify_cb callback)
{
  static const auto function = real(&SSL_CTX_set_verify, "SSL_CTX_set_verify");
  if (function)
    function(ctx, mode, callback);
}

int SSL_CTX_set_default_verify_paths(SSL_CTX* ctx)
{
  static const auto function = real(&SSL_CTX_set_default_verify_paths, "SSL_CTX_set_default_verify_paths");
  return function ? function(ctx) : 0;
}

int SSL_CTX_load_verify_locations(SSL_CTX* ctx, const char* CAfile, const char* CApath)
{
  static const auto function = real(&SSL_CTX_load_verify_locations, "SSL_CTX_load_verify_locations");
  return function ? function(ctx, CAfile, CApath) : 0;
}

SSL* SSL_new(SSL_CTX* ctx)
{
  static const auto function = real(&SSL_new, "SSL_new");
  return function ? function(ctx) : nullptr;
}

void SSL_free(SSL* ssl)
{
  static const auto function = real(&SSL_free, "SSL_free");
  if (function)
    function(ssl);
}

void SSL_set_bio(SSL* s, BIO* rbio, BIO* wbio)
{
  static const auto function = real(&SSL_set_bio, "SSL_set_bio");
  if (function)
    function(s, rbio, wbio);
}

void SSL_set_connect_state(SSL* s)
{
  static const auto function = real(&SSL_set_connect_state, "SSL_set_connect_state");
  if (function)
    function(s);
}

// SSL_set_tlsext_host_name is this call.
long SSL_ctrl(SSL* ssl, int cmd, long larg, void* parg)
{
  static const auto function = real(&SSL_ctrl, "SSL_ctrl");
  return function ? function(ssl, cmd, larg, parg) : 0;
}

// SSL_set_app_data and SSL_get_app_data are these two calls.
int SSL_set_ex_data(SSL* ssl, int idx, void* data)
{
  static const auto function = real(&SSL_set_ex_data, "SSL_set_ex_data");
  return function ? function(ssl, idx, data) : 0;
}

void* SSL_get_ex_data(const SSL* ssl, int idx)
{
  static const auto function = real(&SSL_get_ex_data, "SSL_get_ex_data");
  return function ? function(ssl, idx) : nullptr;
}

int SSL_get_ex_data_X509_STORE_CTX_idx(void)
{
  static const auto function = real(&SSL_get_ex_data_X509_STORE_CTX_idx, "SSL_get_ex_data_X509_STORE_CTX_idx");
  return function ? function() : -1;
}

int SSL_do_handshake(SSL* s)
{
  static const auto function = real(&SSL_do_handshake, "SSL_do_handshake");
  return function ? function(s) : -1;
}

int SSL_get_error(const SSL* s, int ret_code)
{
  static const auto function = real(&SSL_get_error, "SSL_get_error");
  return function ? function(s, ret_code) : SSL_ERROR_SSL;
}

long SSL_get_verify_result(const SSL* ssl)
{
  static const auto function = real(&SSL_get_verify_result, "SSL_get_verify_result");
  return function ? function(ssl) : X509_V_ERR_UNSPECIFIED;
}

int SSL_read(SSL* ssl, void* buf, int num)
{
  static const auto function = real(&SSL_read, "SSL_read");
  return function ? function(ssl, buf, num) : -1;
}

int SSL_write(SSL* ssl, const void* buf, int num)
{
  static const auto function = real(&SSL_write, "SSL_write");
  return function ? function(ssl, buf, num) : -1;
}
