#include "engine/core/Object.h"

#include <atomic>
#include <new>
#if __has_include(<memory_resource>)
#include <memory_resource>
#include <mutex>
#define DINO_CONTROL_POOL 1
#endif
// The sanitizer sees freed objects only when they go back to the heap.
#if defined(__SANITIZE_ADDRESS__)
#define DINO_NO_OBJECT_POOL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DINO_NO_OBJECT_POOL 1
#endif
#endif

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};

// Objects and their control blocks come from a pool: a scene's objects sit
// side by side instead of among the heap's other small chunks, and freeing
// 100k of them at an unload does not make the heap merge them chunk by chunk.
// Handles may be let go on any thread and after static destruction, so the
// pool takes a lock and is never freed. One plain lock costs less than the
// standard synchronized pool's read lock and per-thread lookup.
// A standard library without polymorphic allocators (the browser's) takes
// them from the heap.
#ifdef DINO_CONTROL_POOL
class LockedPool final : public std::pmr::memory_resource {
 private:
  void* do_allocate(size_t bytes, size_t align) override {
    std::lock_guard lock(mutex_);
    return pool_.allocate(bytes, align);
  }
  void do_deallocate(void* p, size_t bytes, size_t align) override {
    std::lock_guard lock(mutex_);
    pool_.deallocate(p, bytes, align);
  }
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  std::mutex mutex_;
  std::pmr::unsynchronized_pool_resource pool_;
};

LockedPool* Pool() {
  static auto* pool = new LockedPool();
  return pool;
}
#endif

std::shared_ptr<ObjectControl> MakeControl() {
#ifdef DINO_CONTROL_POOL
  return std::allocate_shared<ObjectControl>(
      std::pmr::polymorphic_allocator<ObjectControl>(Pool()));
#else
  return std::make_shared<ObjectControl>();
#endif
}
}  // namespace

void* Object::operator new(std::size_t bytes) {
#if defined(DINO_CONTROL_POOL) && !defined(DINO_NO_OBJECT_POOL)
  return Pool()->allocate(bytes, alignof(std::max_align_t));
#else
  return ::operator new(bytes);
#endif
}

void Object::operator delete(void* p, std::size_t bytes) {
#if defined(DINO_CONTROL_POOL) && !defined(DINO_NO_OBJECT_POOL)
  Pool()->deallocate(p, bytes, alignof(std::max_align_t));
#else
  (void)bytes;
  ::operator delete(p);  // clang before 19 declares no sized delete unless asked
#endif
}

Object::Object() : id_(g_nextId++), control_(MakeControl()) {}

Object::~Object() {
  if (control_->alive) MarkDead();
}

void Object::MarkDead() {
  control_->alive = false;
  deaths_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
