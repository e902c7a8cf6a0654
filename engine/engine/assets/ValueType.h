#pragma once
// How one kind of field value is read from a file: checked off the main
// thread (Check) and stored into the C++ value on the main thread (Apply).
// Scene files are read straight from the parsed text (CheckDom, ApplyDom);
// types without a reading of their own go through a nlohmann value.
#include <nlohmann/json.hpp>

namespace simdjson::dom {
class element;
}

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

  // The same on a parsed value, with the same outcome and messages. An
  // override that finds a value unfit calls these defaults, so the message
  // is always Check's own.
  virtual void CheckDom(const simdjson::dom::element& e, const CheckContext& ctx) const;
  virtual void ApplyDom(void* dst, const simdjson::dom::element& e, ApplyContext& ctx) const;
};

}  // namespace engine
