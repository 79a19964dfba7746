// TObject and the live-object table: see Object.h.
#include "core/Object.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// The table is one hash map under one mutex: registration happens once per object and a
// lookup once per object value read, both short. It is created on first use and never
// destroyed, so objects that outlive static destruction can still unregister.
struct TLiveObjects {
  std::mutex lock;
  std::unordered_map<quintptr, quint64> serials;
};

TLiveObjects& liveObjects()
{
  static auto* table = new TLiveObjects;
  return *table;
}

std::atomic<quint64> gLastSerial{0};
std::atomic<quint64> gFreedCount{0};

quint64 registerObject(const TObject* object)
{
  const quint64 serial = gLastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  TLiveObjects& table = liveObjects();
  const std::lock_guard guard(table.lock);
  table.serials[reinterpret_cast<quintptr>(object)] = serial;
  return serial;
}

} // namespace

TObject::TObject() : fObjectSerial(registerObject(this)) {}

TObject::TObject(const TObject&) : fObjectSerial(registerObject(this)) {}

TObject::~TObject()
{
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
  const auto found = table.serials.find(address);
  if (found == table.serials.end() || (serial != 0 && found->second != serial))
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
