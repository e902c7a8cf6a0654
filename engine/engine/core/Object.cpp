#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}  // namespace

Object::Object() : id_(g_nextId++), control_(std::make_shared<ObjectControl>()) {}

Object::~Object() {
  if (control_->alive) MarkDead();
}

void Object::MarkDead() {
  control_->alive = false;
  deaths_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
