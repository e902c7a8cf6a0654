#include "engine/core/Object.h"

#include <atomic>
#include <memory_resource>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};

// Control blocks come from a pool: a scene's blocks sit side by side instead
// of among the heap's other small chunks, and freeing 100k of them at an
// unload does not make the heap merge them chunk by chunk. Handles may be let
// go on any thread and after static destruction, so the pool is thread-safe
// and never freed.
std::pmr::memory_resource* ControlPool() {
  static auto* pool = new std::pmr::synchronized_pool_resource();
  return pool;
}
}  // namespace

Object::Object()
    : id_(g_nextId++),
      control_(std::allocate_shared<ObjectControl>(
          std::pmr::polymorphic_allocator<ObjectControl>(ControlPool()))) {}

Object::~Object() {
  if (control_->alive) MarkDead();
}

void Object::MarkDead() {
  control_->alive = false;
  deaths_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
