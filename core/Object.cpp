// TObject and the live-object table: see Object.h.
#include "core/Object.h"

#include <atomic>
#include <bit>
#include <memory>
#include <mutex>

namespace {

// The addresses of the live objects with their serials, in one open-addressing hash table
// (linear probing, deletion by moving later entries of the run back): registering an object
// costs no allocation of its own, which matters because the parsers make an object of every
// expression and variable. Address 0 marks a free slot; no object lives there.
class TSerialTable {
public:
  void insert(quintptr address, quint64 serial)
  {
    if ((fCount + 1) * kMaxLoadDivisor > fCapacity)
      grow();
    size_t slot = find(address);
    if (fSlots[slot].address == 0) {
      fSlots[slot].address = address;
      ++fCount;
    }
    fSlots[slot].serial = serial;
  }

  void erase(quintptr address) noexcept
  {
    if (fCapacity == 0)
      return;
    size_t hole = find(address);
    if (fSlots[hole].address == 0)
      return;
    // Entries after the hole whose home lies at or before it move back into it, so that
    // every run stays unbroken.
    for (size_t next = (hole + 1) & (fCapacity - 1); fSlots[next].address != 0; next = (next + 1) & (fCapacity - 1)) {
      const size_t home = homeOf(fSlots[next].address);
      const bool homeBetween = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (homeBetween)
        continue;
      fSlots[hole] = fSlots[next];
      hole = next;
    }
    fSlots[hole] = {};
    --fCount;
  }

  // The serial registered for address, 0 when none is.
  quint64 serialOf(quintptr address) const noexcept
  {
    if (fCapacity == 0)
      return 0;
    const TSlot& slot = fSlots[find(address)];
    return slot.address == 0 ? 0 : slot.serial;
  }

  size_t size() const noexcept { return fCount; }

private:
  struct TSlot {
    quintptr address = 0;
    quint64 serial = 0;
  };
  // At most half the slots are used, so that probe runs stay short.
  static constexpr size_t kMaxLoadDivisor = 2;
  static constexpr size_t kFirstCapacity = 1024;

  // Fibonacci hashing of the address (its low bits are alignment and say little).
  size_t homeOf(quintptr address) const noexcept
  {
    return size_t((quint64(address) * 0x9E3779B97F4A7C15ULL) >> fShift);
  }

  // The slot holding address, or the free slot ending its run.
  size_t find(quintptr address) const noexcept
  {
    size_t slot = homeOf(address);
    while (fSlots[slot].address != 0 && fSlots[slot].address != address)
      slot = (slot + 1) & (fCapacity - 1);
    return slot;
  }

  void grow()
  {
    const size_t oldCapacity = fCapacity;
    std::unique_ptr<TSlot[]> old = std::move(fSlots);
    fCapacity = oldCapacity == 0 ? kFirstCapacity : oldCapacity * 2;
    fShift = 64 - std::countr_zero(fCapacity);
    fSlots = std::make_unique<TSlot[]>(fCapacity);
    for (size_t i = 0; i < oldCapacity; ++i)
      if (old[i].address != 0)
        fSlots[find(old[i].address)] = old[i];
  }

  std::unique_ptr<TSlot[]> fSlots;
  size_t fCapacity = 0; // a power of two
  int fShift = 64;
  size_t fCount = 0;
};

// The table under one mutex: registration happens once per object and a lookup once per
// object value read, both short. It is created on first use and never destroyed, so objects
// that outlive static destruction can still unregister.
struct TLiveObjects {
  std::mutex lock;
  TSerialTable serials;
};

TLiveObjects& liveObjects()
{
  static auto* table = new TLiveObjects;
  return *table;
}

std::atomic<quint64> gLastSerial{0};
std::atomic<quint64> gFreedCount{0};

quint64 nextSerial() noexcept
{
  return gLastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
}

quint64 registerObject(const TObject* object)
{
  const quint64 serial = nextSerial();
  TLiveObjects& table = liveObjects();
  const std::lock_guard guard(table.lock);
  table.serials.insert(reinterpret_cast<quintptr>(object), serial);
  return serial;
}

} // namespace

TObject::TObject() : fObjectSerial(registerObject(this)) {}

TObject::TObject(const TObject& other)
    : fObjectSerial((other.fObjectSerial & kUnlistedBit) != 0 ? nextSerial() | kUnlistedBit : registerObject(this))
{}

TObject::TObject(TUnlisted) noexcept : fObjectSerial(nextSerial() | kUnlistedBit) {}

TObject::~TObject()
{
  // No reference to an unlisted object can exist, so its end needs no record either.
  if ((fObjectSerial & kUnlistedBit) != 0)
    return;
  TLiveObjects& table = liveObjects();
  const std::lock_guard guard(table.lock);
  table.serials.erase(reinterpret_cast<quintptr>(this));
  gFreedCount.fetch_add(1, std::memory_order_relaxed);
}

TObject* TObject::liveObject(quintptr address, quint64 serial) noexcept
{
  if (address == 0)
    return nullptr;
  TLiveObjects& table = liveObjects();
  const std::lock_guard guard(table.lock);
  const quint64 found = table.serials.serialOf(address);
  if (found == 0 || (serial != 0 && found != serial))
    return nullptr;
  return reinterpret_cast<TObject*>(address);
}

qsizetype TObject::liveObjectCount() noexcept
{
  TLiveObjects& table = liveObjects();
  const std::lock_guard guard(table.lock);
  return qsizetype(table.serials.size());
}

quint64 TObject::freedObjectCount() noexcept
{
  return gFreedCount.load(std::memory_order_relaxed);
}
