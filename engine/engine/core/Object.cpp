#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), control_(std::make_shared<ObjectControl>()) {}

Object::~Object() { control_->alive = false; }

}  // namespace engine
