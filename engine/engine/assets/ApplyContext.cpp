/*
 * Queues stores that must wait and later runs them in the order they were asked for, turning a
 * FieldError into an AssetError that names the field where the store was requested.
 */
#include "engine/assets/ApplyContext.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/FieldError.h"

namespace engine {

void ApplyContext::Defer(std::function<void()> fn) {
  deferred_.push_back(Pending{where_.size(), prefix.size(), field.size(), std::move(fn)});
  where_.append(prefix).append(field);
}

void ApplyContext::RunDeferred() {
  // Moved out first, so a store that defers another adds to a new queue, left for the next
  // RunDeferred.
  auto pending = std::move(deferred_);
  auto where = std::move(where_);
  deferred_.clear();
  where_.clear();
  for (auto& p : pending) {
    try {
      p.fn();
    } catch (const FieldError& e) {
      throw AssetError(Message(where.substr(p.at, p.prefixSize),
                               where.substr(p.at + p.prefixSize, p.fieldSize), e));
    }
  }
}

std::string ApplyContext::Message(const std::string& prefix, const std::string& field,
                                  const FieldError& e) {
  return prefix + "field \"" + field + e.Where() + "\": " + e.what();
}

}  // namespace engine
