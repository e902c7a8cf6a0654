#pragma once
// The general conversion between primitive values: numbers between widths
// (range-checked), text parsed into numbers, booleans and dates, and values
// written as text. Each To* throws std::invalid_argument or std::out_of_range
// when the value can't be converted.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "data/DateTime.h"

namespace dino {

class PrimitiveConversion {
 public:
  using Primitive = std::variant<bool, int64_t, uint64_t, double, std::string, DateTime>;

  PrimitiveConversion() = delete;

  // The primitive held by `value` (bool, any integer or floating type, text,
  // DateTime); no value for anything else.
  static std::optional<Primitive> From(const std::any& value);

  static bool ToBool(const Primitive& p);
  static int64_t ToSigned(const Primitive& p, int64_t min, int64_t max);
  static uint64_t ToUnsigned(const Primitive& p, uint64_t max);
  static double ToDouble(const Primitive& p);
  static std::string ToText(const Primitive& p);
  static DateTime ToDateTime(const Primitive& p);
};

}  // namespace dino
