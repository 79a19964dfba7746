// The reader of portable executables: headers, the section that holds the resources, the
// resource tree down to the version resource, and its fixed file information.
//
// Every offset comes from the file itself, so each read is checked against the file's size
// and each walk is bounded; a damaged file gives the "no version" answers, never a crash.
#include "core/PeFile.h"

#include <QFile>
#include <QtEndian>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kNewHeaderPointer = 60; // where the offset of the "PE\0\0" header lies
constexpr quint16 kMachineI386 = 0x014C;
constexpr quint16 kMachineIA64 = 0x0200;
constexpr quint16 kMachineAmd64 = 0x8664;
constexpr quint16 kOptionalMagic32 = 0x10B;
constexpr quint16 kOptionalMagic64 = 0x20B;
constexpr quint32 kResourceDirectoryIndex = 2; // the data directory of the resources
constexpr quint32 kVersionResourceType = 16;   // RT_VERSION
constexpr quint32 kFixedInfoSignature = 0xFEEF04BD;
// "VS_VERSION_INFO" and its terminating zero, in UTF-16, after the three 16-bit words of
// the block's header; the fixed information follows at the next 32-bit boundary.
constexpr qint64 kFixedInfoOffset = 40;
// A real program has a few dozen sections; more means a damaged header.
constexpr quint16 kMaxSections = 96;
// Entries looked at per level of the resource tree: enough for any real program.
constexpr quint32 kMaxDirectoryEntries = 4096;

class TPeReader {
public:
  explicit TPeReader(const QString& fileName) : fFile(fileName) {}

  bool open() { return fFile.open(QIODevice::ReadOnly); }

  template <typename T> std::optional<T> read(qint64 offset)
  {
    char bytes[sizeof(T)];
    if (offset < 0 || !fFile.seek(offset) || fFile.read(bytes, sizeof(T)) != qint64(sizeof(T)))
      return std::nullopt;
    return qFromLittleEndian<T>(bytes);
  }

  // The offset of the COFF header (just after "PE\0\0"); nullopt without a valid signature.
  std::optional<qint64> coffHeader()
  {
    const std::optional<quint32> header = read<quint32>(kNewHeaderPointer);
    if (!header)
      return std::nullopt;
    const std::optional<quint32> signature = read<quint32>(*header);
    if (!signature || *signature != 0x00004550) // "PE\0\0"
      return std::nullopt;
    return qint64(*header) + 4;
  }

  // The file offset of a relative virtual address, through the section that holds it.
  std::optional<qint64> fileOffset(quint32 rva) const
  {
    for (const TSection& s : fSections)
      if (rva >= s.VirtualAddress && rva - s.VirtualAddress < qMax(s.VirtualSize, s.RawSize))
        return qint64(s.RawOffset) + (rva - s.VirtualAddress);
    return std::nullopt;
  }

  std::optional<quint32> resourceRva(qint64 coff)
  {
    const std::optional<quint16> sections = read<quint16>(coff + 2);
    const std::optional<quint16> optionalSize = read<quint16>(coff + 16);
    const qint64 optional = coff + 20;
    const std::optional<quint16> magic = read<quint16>(optional);
    if (!sections || !optionalSize || !magic || *sections > kMaxSections)
      return std::nullopt;
    // The count of data directories and the directories follow the standard and Windows
    // fields, whose size depends on the 32- or 64-bit form.
    qint64 directories = 0;
    if (*magic == kOptionalMagic32)
      directories = optional + 92;
    else if (*magic == kOptionalMagic64)
      directories = optional + 108;
    else
      return std::nullopt;
    const std::optional<quint32> count = read<quint32>(directories);
    if (!count || *count <= kResourceDirectoryIndex)
      return std::nullopt;
    const std::optional<quint32> rva = read<quint32>(directories + 4 + 8 * kResourceDirectoryIndex);
    const qint64 table = optional + *optionalSize;
    for (quint16 i = 0; i < *sections; ++i) {
      const qint64 at = table + 40 * i;
      const auto virtualSize = read<quint32>(at + 8), virtualAddress = read<quint32>(at + 12);
      const auto rawSize = read<quint32>(at + 16), rawOffset = read<quint32>(at + 20);
      if (!virtualSize || !virtualAddress || !rawSize || !rawOffset)
        return std::nullopt;
      fSections.push_back({*virtualAddress, *virtualSize, *rawOffset, *rawSize});
    }
    return rva && *rva ? rva : std::nullopt;
  }

  // The entry of a resource directory with the given id, or its first entry when id is
  // nullopt; gives the entry's value (an offset within the resources, high bit: directory).
  std::optional<quint32> directoryEntry(qint64 resources, quint32 directory, std::optional<quint32> id)
  {
    const qint64 at = resources + directory;
    const auto named = read<quint16>(at + 12), ided = read<quint16>(at + 14);
    if (!named || !ided)
      return std::nullopt;
    const quint32 entries = qMin<quint32>(quint32(*named) + *ided, kMaxDirectoryEntries);
    for (quint32 i = 0; i < entries; ++i) {
      const auto name = read<quint32>(at + 16 + 8 * i), value = read<quint32>(at + 20 + 8 * i);
      if (!name || !value)
        return std::nullopt;
      if (!id || *name == *id)
        return value;
    }
    return std::nullopt;
  }

  // The version resource's file version double words (most significant, least significant).
  std::optional<std::pair<quint32, quint32>> fileVersion()
  {
    const std::optional<qint64> coff = coffHeader();
    if (!coff)
      return std::nullopt;
    const std::optional<quint32> rva = resourceRva(*coff);
    const std::optional<qint64> resources = rva ? fileOffset(*rva) : std::nullopt;
    if (!resources)
      return std::nullopt;
    // Type, then the first name, then the first language: each step but the last must lead
    // to a sub-directory; the last to a data entry.
    constexpr quint32 kSubdirectory = 0x80000000u;
    std::optional<quint32> entry = directoryEntry(*resources, 0, kVersionResourceType);
    for (int level = 0; level < 2; ++level) {
      if (!entry || !(*entry & kSubdirectory))
        return std::nullopt;
      entry = directoryEntry(*resources, *entry & ~kSubdirectory, std::nullopt);
    }
    if (!entry || (*entry & kSubdirectory))
      return std::nullopt;
    const std::optional<quint32> dataRva = read<quint32>(*resources + *entry);
    const std::optional<qint64> data = dataRva ? fileOffset(*dataRva) : std::nullopt;
    if (!data)
      return std::nullopt;
    const std::optional<quint32> signature = read<quint32>(*data + kFixedInfoOffset);
    const std::optional<quint32> ms = read<quint32>(*data + kFixedInfoOffset + 8);
    const std::optional<quint32> ls = read<quint32>(*data + kFixedInfoOffset + 12);
    if (!signature || *signature != kFixedInfoSignature || !ms || !ls)
      return std::nullopt;
    return std::pair{*ms, *ls};
  }

private:
  struct TSection {
    quint32 VirtualAddress, VirtualSize, RawOffset, RawSize;
  };
  QFile fFile;
  std::vector<TSection> fSections;
};

} // namespace

QString getVersion(const QString& fileName)
{
  TPeReader reader(fileName);
  const auto version = reader.open() ? reader.fileVersion() : std::nullopt;
  if (!version)
    return u"0.0.0.0"_s;
  const auto [ms, ls] = *version;
  return u"%1.%2.%3.%4"_s.arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
}

quint8 getBitDepth(const QString& fileName)
{
  TPeReader reader(fileName);
  const std::optional<qint64> coff = reader.open() ? reader.coffHeader() : std::nullopt;
  const std::optional<quint16> machine = coff ? reader.read<quint16>(*coff) : std::nullopt;
  if (!machine)
    return 0;
  switch (*machine) {
  case kMachineI386: return 32;
  case kMachineIA64:
  case kMachineAmd64: return 64;
  default: return 16;
  }
}
