#pragma once
// How one kind of field value is read from a file: checked off the main
// thread (Check) and stored into the C++ value on the main thread (Apply).
#include <nlohmann/json.hpp>

namespace engine {

struct CheckContext;
struct ApplyContext;

class ValueType {
 public:
  virtual ~ValueType() = default;
  // Throws FieldError when `j` does not fit.
  virtual void Check(const nlohmann::json& j, const CheckContext& ctx) const = 0;
  // `j` has passed Check; `dst` points at the C++ value. References are
  // stored later through ctx.Defer, once every object exists.
  virtual void Apply(void* dst, const nlohmann::json& j, ApplyContext& ctx) const = 0;
  // True when Apply defers (references); such values cannot go through a
  // property setter, which needs the value at once.
  virtual bool Defers() const { return false; }
};

}  // namespace engine
