#pragma once
// Listeners of an event set in a scene file: calls of registered methods on
// components, with an optional argument, run in order by Invoke(). A button
// holds one beside its run-time listeners.
#include <string>
#include <vector>

#include "engine/assets/CallArgument.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class TypeRegistry;
struct MethodInfo;

class PersistentCalls {
 public:
  struct Call {
    std::string target;     // object path from the scene root
    std::string component;  // registered type name
    std::string method;
    CallArgument argument;
    Ref<Component> resolved;              // null once the target is destroyed
    const MethodInfo* invoker = nullptr;  // from the registry
  };

  // Appends a call of a registered method of `target`'s type. Throws
  // std::invalid_argument when the type or method is unknown or takes
  // another kind of argument.
  void Add(Component& target, const std::string& method, CallArgument argument = {});
  void Add(Component& target, const std::string& method, CallArgument argument,
           const TypeRegistry& registry);
  // Calls each listener in order; destroyed targets are skipped, and an
  // exception is logged against its component without stopping the others.
  void Invoke() const;

  const std::vector<Call>& Calls() const { return calls_; }
  size_t Count() const { return calls_.size(); }
  bool Empty() const { return calls_.empty(); }
  void Clear() { calls_.clear(); }
  void Append(Call call) { calls_.push_back(std::move(call)); }

 private:
  std::vector<Call> calls_;
};

}  // namespace engine
