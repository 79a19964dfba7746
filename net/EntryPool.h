// TEntryPool: room for many objects of one type, taken in blocks and reused as the objects come
// and go, so that an object costs no allocation of its own. The roster lists build thousands of
// entries at every sign-in and free them at every sign-out; with the pool a roster's entries
// take a few dozen allocations instead of one each. Objects never move while they live.
//
// The pool's thread is its owner's; it must outlive every object it made (declare it before the
// container of its pointers). The room of the largest set of objects stays with the pool until
// the pool goes.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T> class TEntryPool {
public:
  // Ends an object: back into the pool that made it, or to the heap when no pool made it.
  struct TDelete {
    TEntryPool* pool = nullptr;
    void operator()(T* object) const
    {
      if (pool)
        pool->destroy(object);
      else
        delete object;
    }
  };
  // An object of the pool or of the heap; its deleter knows which.
  using TPtr = std::unique_ptr<T, TDelete>;

  TEntryPool() = default;
  ~TEntryPool() { Q_ASSERT(fLive == 0); }
  TEntryPool(const TEntryPool&) = delete;
  TEntryPool& operator=(const TEntryPool&) = delete;

  template <class... TArgs> TPtr make(TArgs&&... args)
  {
    TSlot* slot = take();
    T* object;
    try {
      object = new (slot->room) T(std::forward<TArgs>(args)...);
    } catch (...) {
      give(slot);
      throw;
    }
    ++fLive;
    return TPtr(object, TDelete{this});
  }

  // An object the heap owns, held the way the pool's own are.
  static TPtr adopt(std::unique_ptr<T> object) { return TPtr(object.release(), TDelete{}); }

private:
  // Objects per block: a block of roster entries is some 14 KB, few enough blocks for the
  // largest rosters and little room unused for the smallest.
  static constexpr size_t kBlockSize = 64;

  union TSlot {
    TSlot* next; // while free
    alignas(T) unsigned char room[sizeof(T)];
  };

  TSlot* take()
  {
    if (TSlot* slot = fFree) {
      fFree = slot->next;
      return slot;
    }
    if (fBlocks.empty() || fUsed == kBlockSize) {
      fBlocks.push_back(std::unique_ptr<TSlot[]>(new TSlot[kBlockSize]));
      fUsed = 0;
    }
    return &fBlocks.back()[fUsed++];
  }

  void give(TSlot* slot)
  {
    slot->next = fFree;
    fFree = slot;
  }

  void destroy(T* object)
  {
    object->~T();
    --fLive;
    give(reinterpret_cast<TSlot*>(object));
  }

  std::vector<std::unique_ptr<TSlot[]>> fBlocks;
  size_t fUsed = 0;       // slots of the last block handed out at least once
  TSlot* fFree = nullptr; // slots whose object ended, the latest first
  size_t fLive = 0;       // objects made and not yet ended
};
