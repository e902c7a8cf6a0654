#include "engine/assets/ApplyContext.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/FieldError.h"

namespace engine {

void ApplyContext::Defer(std::function<void()> fn) {
  deferred_.push_back(Pending{prefix, field, std::move(fn)});
}

void ApplyContext::RunDeferred() {
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (auto& p : pending) {
    try {
      p.fn();
    } catch (const FieldError& e) {
      throw AssetError(Message(p.prefix, p.field, e));
    }
  }
}

std::string ApplyContext::Message(const std::string& prefix, const std::string& field,
                                  const FieldError& e) {
  return prefix + "field \"" + field + e.Where() + "\": " + e.what();
}

}  // namespace engine
