#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
std::atomic<uint64_t> g_deaths{0};
}  // namespace

Object::Object() : id_(g_nextId++), control_(std::make_shared<ObjectControl>()) {}

Object::~Object() {
  if (control_->alive) MarkDead();
}

void Object::MarkDead() {
  control_->alive = false;
  g_deaths.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Object::Deaths() { return g_deaths.load(std::memory_order_relaxed); }

}  // namespace engine
