#pragma once
// Base record of the models exchanged with a REST server: "id", "created_at"
// and "updated_at", each left out of the JSON when it holds no value.
//
// A derived model writes its base first, then its own members:
//   template <class J> friend void to_json(J& j, const Toy& t) {
//     to_json(j, static_cast<const BaseModel&>(t)); j["name"] = t.name; }
#include <cstdint>
#include <optional>
#include <string>

#include "data/CustomDateTimeConverter.h"
#include "data/DateTime.h"
#include "data/JsonError.h"

namespace dino {

class BaseModel {
 public:
  const std::optional<int32_t>& id() const { return id_; }
  void setId(std::optional<int32_t> value) { id_ = value; }
  const std::optional<DateTime>& createdAt() const { return createdAt_; }
  void setCreatedAt(std::optional<DateTime> value) { createdAt_ = value; }
  const std::optional<DateTime>& updatedAt() const { return updatedAt_; }
  void setUpdatedAt(std::optional<DateTime> value) { updatedAt_ = value; }

  template <class BasicJson>
  friend void to_json(BasicJson& j, const BaseModel& m) {
    if (!j.is_object()) j = BasicJson::object();
    if (m.id_) j["id"] = *m.id_;
    if (m.createdAt_) j["created_at"] = *m.createdAt_;
    if (m.updatedAt_) j["updated_at"] = *m.updatedAt_;
  }

  // A missing key or null leaves the property without a value.
  template <class BasicJson>
  friend void from_json(const BasicJson& j, BaseModel& m) {
    if (!j.is_object())
      throw JsonError("a model must be a JSON object, not " + std::string(j.type_name()));
    m.id_.reset();
    m.createdAt_.reset();
    m.updatedAt_.reset();
    if (auto it = j.find("id"); it != j.end() && !it->is_null()) m.id_ = ReadId(*it);
    if (auto it = j.find("created_at"); it != j.end() && !it->is_null())
      m.createdAt_ = it->template get<DateTime>();
    if (auto it = j.find("updated_at"); it != j.end() && !it->is_null())
      m.updatedAt_ = it->template get<DateTime>();
  }

 private:
  template <class BasicJson>
  static int32_t ReadId(const BasicJson& v) {
    if (v.is_number_integer()) {
      if (v.is_number_unsigned()) {
        auto u = v.template get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int32_t>(u);
      } else {
        auto s = v.template get<int64_t>();
        if (s >= INT32_MIN && s <= INT32_MAX) return static_cast<int32_t>(s);
      }
    }
    throw JsonError("model key \"id\" must be a 32-bit integer, not " + v.dump());
  }

  std::optional<int32_t> id_;
  std::optional<DateTime> createdAt_;
  std::optional<DateTime> updatedAt_;
};

}  // namespace dino
