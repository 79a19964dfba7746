// The libcrypto functions the program calls (the string cipher here, the sign-in token and the
// TLS channel's buffers, errors and certificate checks in net/), defined here to forward to
// libcrypto opened on first use: an offline start calls none of them, and libcrypto was the
// largest of the libraries the dynamic linker relocated at start-up.
//
// Each function finds its libcrypto counterpart once (any thread). When libcrypto cannot be
// opened, each gives the failure OpenSSL defines for it (0 or null, no queued error) and the
// log says why once; the texts that describe errors say that libcrypto is missing.
#include "core/LazyLibrary.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <cstring>

namespace {

// The name the system's libcrypto is opened by: the interface version the build compiled
// against.
constexpr char kLibraryName[] = "libcrypto.so.3";
// What error texts say when libcrypto is missing.
constexpr char kMissing[] = "libcrypto could not be opened";

// libcrypto's own function of the given name, of the type of ours.
template <typename F> F real(F ours, const char* name)
{
  return lazyFunction<kLibraryName>(ours, name);
}

} // namespace

// Clearing memory needs no library: this is OpenSSL's contract (zeros that the compiler cannot
// leave out), so the start's wiping of key files does not open libcrypto.
void OPENSSL_cleanse(void* ptr, size_t len)
{
  ::explicit_bzero(ptr, len);
}

int CRYPTO_memcmp(const void* a, const void* b, size_t len)
{
  static const auto function = real(&CRYPTO_memcmp, "CRYPTO_memcmp");
  return function ? function(a, b, len) : 1; // unequal: nothing is taken as authentic
}

unsigned long ERR_get_error(void)
{
  static const auto function = real(&ERR_get_error, "ERR_get_error");
  return function ? function() : 0;
}

void ERR_clear_error(void)
{
  static const auto function = real(&ERR_clear_error, "ERR_clear_error");
  if (function)
    function();
}

void ERR_error_string_n(unsigned long e, char* buf, size_t len)
{
  static const auto function = real(&ERR_error_string_n, "ERR_error_string_n");
  if (function)
    function(e, buf, len);
  else if (len > 0) {
    std::strncpy(buf, kMissing, len - 1);
    buf[len - 1] = '\0';
  }
}

int RAND_bytes(unsigned char* buf, int num)
{
  static const auto function = real(&RAND_bytes, "RAND_bytes");
  return function ? function(buf, num) : 0;
}

const EVP_MD* EVP_sha256(void)
{
  static const auto function = real(&EVP_sha256, "EVP_sha256");
  return function ? function() : nullptr;
}

const EVP_CIPHER* EVP_aes_128_gcm(void)
{
  static const auto function = real(&EVP_aes_128_gcm, "EVP_aes_128_gcm");
  return function ? function() : nullptr;
}

const EVP_CIPHER* EVP_aes_256_cfb8(void)
{
  static const auto function = real(&EVP_aes_256_cfb8, "EVP_aes_256_cfb8");
  return function ? function() : nullptr;
}

const EVP_CIPHER* EVP_aes_256_ecb(void)
{
  static const auto function = real(&EVP_aes_256_ecb, "EVP_aes_256_ecb");
  return function ? function() : nullptr;
}

int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type, ENGINE* impl)
{
  static const auto function = real(&EVP_Digest, "EVP_Digest");
  return function ? function(data, count, md, size, type, impl) : 0;
}

unsigned char* HMAC(const EVP_MD* evp_md,
                    const void* key,
                    int key_len,
                    const unsigned char* data,
                    size_t data_len,
                    unsigned char* md,
                    unsigned int* md_len)
{
  static const auto function = real(&HMAC, "HMAC");
  return function ? function(evp_md, key, key_len, data, data_len, md, md_len) : nullptr;
}

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new(void)
{
  static const auto function = real(&EVP_CIPHER_CTX_new, "EVP_CIPHER_CTX_new");
  return function ? function() : nullptr;
}

void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* ctx)
{
  static const auto function = real(&EVP_CIPHER_CTX_free, "EVP_CIPHER_CTX_free");
  if (function)
    function(ctx);
}

int EVP_CIPHER_CTX_set_padding(EVP_CIPHER_CTX* ctx, int pad)
{
  static const auto function = real(&EVP_CIPHER_CTX_set_padding, "EVP_CIPHER_CTX_set_padding");
  return function ? function(ctx, pad) : 0;
}

int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* ctx, int type, int arg, void* ptr)
{
  static const auto function = real(&EVP_CIPHER_CTX_ctrl, "EVP_CIPHER_CTX_ctrl");
  return function ? function(ctx, type, arg, ptr) : 0;
}

int EVP_CipherInit_ex(EVP_CIPHER_CTX* ctx,
                      const EVP_CIPHER* cipher,
                      ENGINE* impl,
                      const unsigned char* key,
                      const unsigned char* iv,
                      int enc)
{
  static const auto function = real(&EVP_CipherInit_ex, "EVP_CipherInit_ex");
  return function ? function(ctx, cipher, impl, key, iv, enc) : 0;
}

int EVP_CipherUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl)
{
  static const auto function = real(&EVP_CipherUpdate, "EVP_CipherUpdate");
  return function ? function(ctx, out, outl, in, inl) : 0;
}

int EVP_EncryptInit_ex(
    EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key, const unsigned char* iv)
{
  static const auto function = real(&EVP_EncryptInit_ex, "EVP_EncryptInit_ex");
  return function ? function(ctx, cipher, impl, key, iv) : 0;
}

int EVP_EncryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl)
{
  static const auto function = real(&EVP_EncryptUpdate, "EVP_EncryptUpdate");
  return function ? function(ctx, out, outl, in, inl) : 0;
}

int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl)
{
  static const auto function = real(&EVP_EncryptFinal_ex, "EVP_EncryptFinal_ex");
  return function ? function(ctx, out, outl) : 0;
}

int EVP_DecryptInit_ex(
    EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key, const unsigned char* iv)
{
  static const auto function = real(&EVP_DecryptInit_ex, "EVP_DecryptInit_ex");
  return function ? function(ctx, cipher, impl, key, iv) : 0;
}

int EVP_DecryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl)
{
  static const auto function = real(&EVP_DecryptUpdate, "EVP_DecryptUpdate");
  return function ? function(ctx, out, outl, in, inl) : 0;
}

int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* outm, int* outl)
{
  static const auto function = real(&EVP_DecryptFinal_ex, "EVP_DecryptFinal_ex");
  return function ? function(ctx, outm, outl) : 0;
}

// The TLS channel's memory buffers (net/TlsSocket.cpp).
const BIO_METHOD* BIO_s_mem(void)
{
  static const auto function = real(&BIO_s_mem, "BIO_s_mem");
  return function ? function() : nullptr;
}

BIO* BIO_new(const BIO_METHOD* type)
{
  static const auto function = real(&BIO_new, "BIO_new");
  return function ? function(type) : nullptr;
}

int BIO_free(BIO* a)
{
  static const auto function = real(&BIO_free, "BIO_free");
  return function ? function(a) : 0;
}

int BIO_read(BIO* b, void* data, int dlen)
{
  static const auto function = real(&BIO_read, "BIO_read");
  return function ? function(b, data, dlen) : -1;
}

int BIO_write(BIO* b, const void* data, int dlen)
{
  static const auto function = real(&BIO_write, "BIO_write");
  return function ? function(b, data, dlen) : -1;
}

// The TLS channel's certificate name check (net/TlsSocket.cpp), called back from libssl, which
// has opened libcrypto already.
int X509_STORE_CTX_get_error_depth(const X509_STORE_CTX* ctx)
{
  static const auto function = real(&X509_STORE_CTX_get_error_depth, "X509_STORE_CTX_get_error_depth");
  return function ? function(ctx) : -1;
}

void* X509_STORE_CTX_get_ex_data(const X509_STORE_CTX* ctx, int idx)
{
  static const auto function = real(&X509_STORE_CTX_get_ex_data, "X509_STORE_CTX_get_ex_data");
  return function ? function(ctx, idx) : nullptr;
}

X509* X509_STORE_CTX_get_current_cert(const X509_STORE_CTX* ctx)
{
  static const auto function = real(&X509_STORE_CTX_get_current_cert, "X509_STORE_CTX_get_current_cert");
  return function ? function(ctx) : nullptr;
}

void X509_STORE_CTX_set_error(X509_STORE_CTX* ctx, int s)
{
  static const auto function = real(&X509_STORE_CTX_set_error, "X509_STORE_CTX_set_error");
  if (function)
    function(ctx, s);
}

int X509_check_host(X509* x, const char* chk, size_t chklen, unsigned int flags, char** peername)
{
  static const auto function = real(&X509_check_host, "X509_check_host");
  return function ? function(x, chk, chklen, flags, peername) : 0;
}

int X509_check_ip_asc(X509* x, const char* ipasc, unsigned int flags)
{
  static const auto function = real(&X509_check_ip_asc, "X509_check_ip_asc");
  return function ? function(x, ipasc, flags) : 0;
}

const char* X509_verify_cert_error_string(long n)
{
  static const auto function = real(&X509_verify_cert_error_string, "X509_verify_cert_error_string");
  return function ? function(n) : kMissing;
}
