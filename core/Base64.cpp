// Base64 codec over raw bytes: see Base64.h.
#include "core/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes per full line: kBase64LineLength characters are 19 groups of 3 bytes.
constexpr qsizetype kLineBytes = kBase64LineLength / 4 * 3;
static_assert(kBase64LineLength % 4 == 0, "a line must hold whole groups");

// Two output characters for every 12-bit half of a group, so a group takes two lookups.
constexpr auto kPairTable = [] {
  std::array<std::array<char, 2>, 4096> table{};
  for (int i = 0; i < 4096; ++i)
    table[i] = {kAlphabet[i >> 6], kAlphabet[i & 0x3F]};
  return table;
}();

// Sextet value of every byte, or kSkip for characters outside the alphabet.
constexpr std::uint8_t kSkip = 0x80;
constexpr auto kDecodeTable = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kSkip);
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}();

inline std::uint8_t sextet(char c)
{
  return kDecodeTable[static_cast<unsigned char>(c)];
}

inline std::uint8_t sextet(char16_t c)
{
  return c < 256 ? kDecodeTable[c] : kSkip;
}

inline char* encodeGroup(const unsigned char* in, char* out)
{
  const std::uint32_t v = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
  std::memcpy(out, kPairTable[v >> 12].data(), 2);
  std::memcpy(out + 2, kPairTable[v & 0xFFF].data(), 2);
  return out + 4;
}

inline char* writeGroup(std::uint32_t v, char* out)
{
  out[0] = static_cast<char>(v >> 16);
  out[1] = static_cast<char>(v >> 8);
  out[2] = static_cast<char>(v);
  return out + 3;
}

// One pass over the text. Runs of whole groups of four alphabet characters take the fast
// path; the per-character path handles skipped characters and realigns after them.
template <typename Char> qsizetype decodeInto(const Char* in, qsizetype size, char* out)
{
  char* const start = out;
  const Char* const end = in + size;
  std::uint32_t acc = 0;
  int count = 0;
  while (in < end) {
    if (count == 0) {
      while (end - in >= 4) {
        const std::uint32_t a = sextet(in[0]);
        const std::uint32_t b = sextet(in[1]);
        const std::uint32_t c = sextet(in[2]);
        const std::uint32_t d = sextet(in[3]);
        if ((a | b | c | d) & kSkip)
          break;
        out = writeGroup(a << 18 | b << 12 | c << 6 | d, out);
        in += 4;
      }
      if (in == end)
        break;
    }
    const std::uint8_t v = sextet(*in++);
    if (v & kSkip)
      continue;
    acc = acc << 6 | v;
    if (++count == 4) {
      out = writeGroup(acc, out);
      acc = 0;
      count = 0;
    }
  }
  // A partial group: 2 characters hold one byte, 3 hold two; 1 holds no whole byte.
  if (count == 2) {
    *out++ = static_cast<char>(acc >> 4);
  } else if (count == 3) {
    *out++ = static_cast<char>(acc >> 10);
    *out++ = static_cast<char>(acc >> 2);
  }
  return out - start;
}

template <typename Char> QByteArray decode(const Char* in, qsizetype size)
{
  QByteArray result(size / 4 * 3 + 2, Qt::Uninitialized);
  result.resize(decodeInto(in, size, result.data()));
  return result;
}

} // namespace

QByteArray base64Encode(QByteArrayView data, TBase64LineBreak lineBreak)
{
  const qsizetype size = data.size();
  if (size == 0)
    return {};
  const char* separator = lineBreak == TBase64LineBreak::CrLf ? "\r\n" : "%";
  const qsizetype separatorLength = lineBreak == TBase64LineBreak::CrLf      ? 2
                                    : lineBreak == TBase64LineBreak::Percent ? 1
                                                                             : 0;
  const qsizetype chars = (size + 2) / 3 * 4;
  const qsizetype lines = (chars + kBase64LineLength - 1) / kBase64LineLength;
  QByteArray result(chars + (lines - 1) * separatorLength, Qt::Uninitialized);

  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  const auto* const end = in + size;
  char* out = result.data();
  // 1. Full lines of 19 groups, each followed by the separator unless it ends the data.
  while (end - in >= kLineBytes) {
    for (int g = 0; g < kLineBytes / 3; ++g) {
      out = encodeGroup(in, out);
      in += 3;
    }
    if (in != end) {
      std::memcpy(out, separator, separatorLength);
      out += separatorLength;
    }
  }
  // 2. Whole groups of the last, shorter line.
  while (end - in >= 3) {
    out = encodeGroup(in, out);
    in += 3;
  }
  // 3. One or two bytes left: a padded group.
  if (in != end) {
    const unsigned char tail[3] = {in[0], end - in == 2 ? in[1] : static_cast<unsigned char>(0), 0};
    encodeGroup(tail, out);
    out[3] = '=';
    if (end - in == 1)
      out[2] = '=';
    out += 4;
  }
  Q_ASSERT(out == result.constData() + result.size());
  return result;
}

QByteArray base64Decode(QByteArrayView text)
{
  return decode(text.data(), text.size());
}

QByteArray base64Decode(QStringView text)
{
  return decode(text.utf16(), text.size());
}
