#include "engine/core/Object.h"

#include <atomic>
#if __has_include(<memory_resource>)
#include <memory_resource>
#define DINO_CONTROL_POOL 1
#endif

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};

// Control blocks come from a pool: a scene's blocks sit side by side instead
// of among the heap's other small chunks, and freeing 100k of them at an
// unload does not make the heap merge them chunk by chunk. Handles may be let
// go on any thread and after static destruction, so the pool is thread-safe
// and never freed.
// A standard library without polymorphic allocators (the browser's) takes
// them from the heap.
std::shared_ptr<ObjectControl> MakeControl() {
#ifdef DINO_CONTROL_POOL
  static auto* pool = new std::pmr::synchronized_pool_resource();
  return std::allocate_shared<ObjectControl>(std::pmr::polymorphic_allocator<ObjectControl>(pool));
#else
  return std::make_shared<ObjectControl>();
#endif
}
}  // namespace

Object::Object() : id_(g_nextId++), control_(MakeControl()) {}

Object::~Object() {
  if (control_->alive) MarkDead();
}

void Object::MarkDead() {
  control_->alive = false;
  deaths_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
