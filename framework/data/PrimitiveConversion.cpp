/*
 * Converts loosely typed values in two steps: From turns a std::any into one of six variant
 * alternatives, and the To* functions visit that variant to produce the wanted type. Integers are
 * widened to 64 bits on the way in, so the limits of a narrower target are checked on the way out,
 * from the bounds the caller passes. Text bound for a number is trimmed and must parse in full,
 * and pairs with no sensible conversion end in Cannot.
 */
#include "data/PrimitiveConversion.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "data/CustomDateTimeConverter.h"

namespace dino {

namespace {
// std::any_cast matches the exact stored type and never converts, so each candidate needs its own
// call. A mismatch leaves out untouched; an int8_t of -5 is held as int64_t -5.
template <class T>
bool Take(const std::any& v, std::optional<PrimitiveConversion::Primitive>& out) {
  if (const T* p = std::any_cast<T>(&v)) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, DateTime>)
      out = *p;
    else if constexpr (std::is_floating_point_v<T>)
      out = static_cast<double>(*p);
    else if constexpr (std::is_signed_v<T>)
      out = static_cast<int64_t>(*p);
    else
      out = static_cast<uint64_t>(*p);
    return true;
  }
  return false;
}

// The result is a view into the caller's text, which must outlive it. std::isspace is undefined
// for negative char values, hence the casts.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Cannot(const std::string& what) {
  throw std::invalid_argument("can't convert " + what);
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

template <class N>
N ParseNumber(std::string_view text) {
  std::string_view s = Trim(text);
  // std::from_chars refuses a leading plus, so it is dropped here: " +42 " parses as 42.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  N value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range(Quote(text) + " is out of range");
  // The end check refuses partly read text: "12abc" stops at the a, and "1.5" read as an integer
  // stops at the dot.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty())
    Cannot(Quote(text) + " to a number");
  return value;
}
}  // namespace

std::optional<PrimitiveConversion::Primitive> PrimitiveConversion::From(const std::any& v) {
  std::optional<Primitive> out;
  if (const char* const* c = std::any_cast<const char*>(&v)) {
    if (*c) out = std::string(*c);
    return out;
  }
  // The chain stops at the first hit. int64_t and long long are both listed because they can be
  // distinct types of the same width, which std::any tells apart.
  Take<bool>(v, out) || Take<std::string>(v, out) || Take<DateTime>(v, out) ||
      Take<int8_t>(v, out) || Take<int16_t>(v, out) || Take<int32_t>(v, out) ||
      Take<int64_t>(v, out) || Take<long long>(v, out) || Take<uint8_t>(v, out) ||
      Take<uint16_t>(v, out) || Take<uint32_t>(v, out) || Take<uint64_t>(v, out) ||
      Take<unsigned long long>(v, out) || Take<float>(v, out) || Take<double>(v, out) ||
      Take<char>(v, out);
  return out;
}

bool PrimitiveConversion::ToBool(const Primitive& p) {
  return std::visit(
      [](const auto& v) -> bool {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) {
          return v;
        } else if constexpr (std::is_same_v<V, std::string>) {
          // Case and outer blanks are ignored, so " TRUE " is true, but the text "1" is refused
          // although the number 1 converts.
          std::string s(Trim(v));
          for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (s == "true") return true;
          if (s == "false") return false;
          Cannot(Quote(v) + " to a boolean");
        } else if constexpr (std::is_same_v<V, DateTime>) {
          Cannot("a date to a boolean");
        } else {
          return v != 0;
        }
      },
      p);
}

int64_t PrimitiveConversion::ToSigned(const Primitive& p, int64_t min, int64_t max) {
  int64_t r = std::visit(
      [](const auto& v) -> int64_t {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) {
          return v ? 1 : 0;
        } else if constexpr (std::is_same_v<V, int64_t>) {
          return v;
        } else if constexpr (std::is_same_v<V, uint64_t>) {
          if (v > static_cast<uint64_t>(INT64_MAX)) throw std::out_of_range("integer out of range");
          return static_cast<int64_t>(v);
        } else if constexpr (std::is_same_v<V, double>) {
          // Halves go to the even neighbour.
          double r = std::nearbyint(v);
          // The negated test also refuses NaN, for which both comparisons are false. The upper
          // bound is exclusive because 2^63 is exact as a double while INT64_MAX is not.
          if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
            throw std::out_of_range("number out of range");
          return static_cast<int64_t>(r);
        } else if constexpr (std::is_same_v<V, std::string>) {
          return ParseNumber<int64_t>(v);
        } else {
          Cannot("a date to a number");
        }
      },
      p);
  if (r < min || r > max) throw std::out_of_range(std::to_string(r) + " is out of range");
  return r;
}

uint64_t PrimitiveConversion::ToUnsigned(const Primitive& p, uint64_t max) {
  uint64_t r = std::visit(
      [](const auto& v) -> uint64_t {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) {
          return v ? 1 : 0;
        } else if constexpr (std::is_same_v<V, int64_t>) {
          if (v < 0) throw std::out_of_range(std::to_string(v) + " is out of range");
          return static_cast<uint64_t>(v);
        } else if constexpr (std::is_same_v<V, uint64_t>) {
          return v;
        } else if constexpr (std::is_same_v<V, double>) {
          double r = std::nearbyint(v);
          // A slightly negative value can still pass: -0.4 rounds to -0.0, which is >= 0.0 and
          // gives 0, while -0.6 rounds to -1 and throws.
          if (!(r >= 0.0 && r < 18446744073709551616.0))
            throw std::out_of_range("number out of range");
          return static_cast<uint64_t>(r);
        } else if constexpr (std::is_same_v<V, std::string>) {
          std::string_view s = Trim(v);
          // from_chars takes no minus sign for an unsigned type, so without this "-5" would be
          // reported as not a number.
          if (!s.empty() && s.front() == '-')
            throw std::out_of_range(Quote(v) + " is out of range");
          return ParseNumber<uint64_t>(v);
        } else {
          Cannot("a date to a number");
        }
      },
      p);
  if (r > max) throw std::out_of_range(std::to_string(r) + " is out of range");
  return r;
}

double PrimitiveConversion::ToDouble(const Primitive& p) {
  return std::visit(
      [](const auto& v) -> double {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) {
          return v ? 1.0 : 0.0;
        } else if constexpr (std::is_same_v<V, std::string>) {
          return ParseNumber<double>(v);
        } else if constexpr (std::is_same_v<V, DateTime>) {
          Cannot("a date to a number");
        } else {
          // 64-bit integers beyond 2^53 may be rounded to a nearby double.
          return static_cast<double>(v);
        }
      },
      p);
}

std::string PrimitiveConversion::ToText(const Primitive& p) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, DateTime>) {
          return CustomDateTimeConverter().Write(v);
        } else {
          char buf[32];
          // Writes the shortest digits that read back to the same double, whatever the locale: 0.1
          // gives "0.1" and 2.0 gives "2". Such text fits in 32 characters.
          auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
          return std::string(buf, end);
        }
      },
      p);
}

DateTime PrimitiveConversion::ToDateTime(const Primitive& p) {
  if (const DateTime* d = std::get_if<DateTime>(&p)) return *d;
  if (const std::string* s = std::get_if<std::string>(&p)) {
    std::string text(Trim(*s));
    // A plain date or a space instead of the T are taken too.
    if (text.size() == 10) text += "T00:00:00";
    // Index 10 follows the ten characters of the date, and 19 is the length of "2024-01-02
    // 03:04:05", which becomes "2024-01-02T03:04:05".
    if (text.size() >= 19 && text[10] == ' ') text[10] = 'T';
    try {
      return CustomDateTimeConverter().Read(text);
    } catch (const std::exception& e) {
      // Failures of the converter become std::invalid_argument, quoting the text as given, before
      // trimming.
      Cannot(Quote(*s) + " to a date: " + e.what());
    }
  }
  Cannot("a number or boolean to a date");
}

}  // namespace dino
