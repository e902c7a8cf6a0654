#pragma once
// The one date form of every JSON text: "yyyy-MM-ddTHH:mm:ss.000Z". The
// milliseconds are always written as 000 and the Z is a plain letter: the
// clock value is written as it is, never converted to UTC.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "data/DateTime.h"
#include "data/JsonError.h"

namespace dino {

class CustomDateTimeConverter {
 public:
  static constexpr const char* kPattern = "yyyy-MM-ddTHH:mm:ss.000Z";

  CustomDateTimeConverter() : dateTimeFormat_(kPattern) {}

  const std::string& DateTimeFormat() const { return dateTimeFormat_; }
  std::string Write(DateTime value) const;
  // Reads the written form; also takes other milliseconds and no Z (the clock
  // value is kept as written). Throws JsonError naming the text otherwise.
  DateTime Read(std::string_view text) const;

  // The converter of the JSON call running on this thread (JsonUtils installs
  // a new one for each call); a default one outside such a call.
  static const CustomDateTimeConverter& Current();

  // Installs a converter for the lifetime of the scope.
  class Scope {
   public:
    explicit Scope(const CustomDateTimeConverter& converter);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    const CustomDateTimeConverter* previous_;
  };

 private:
  std::string dateTimeFormat_;
};

}  // namespace dino

namespace nlohmann {
template <>
struct adl_serializer<dino::DateTime> {
  template <class BasicJson>
  static void to_json(BasicJson& j, const dino::DateTime& value) {
    j = dino::CustomDateTimeConverter::Current().Write(value);
  }
  template <class BasicJson>
  static void from_json(const BasicJson& j, dino::DateTime& value) {
    if (!j.is_string())
      throw dino::JsonError("a date must be a JSON string, not " + std::string(j.type_name()));
    value = dino::CustomDateTimeConverter::Current().Read(j.template get_ref<const std::string&>());
  }
};
}  // namespace nlohmann
