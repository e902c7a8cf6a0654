#pragma once
// Every JSON text of the system goes through here, so every date is written in
// the one date form. Objects keep their members in the order written.
//
// Records map themselves with to_json/from_json found by argument-dependent
// lookup, taking dino::Json (or templated on the JSON type, as BaseModel's
// are); records that only map to nlohmann::json work too, with members in
// that type's key order.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/CustomDateTimeConverter.h"
#include "data/IndexedObjectMap.h"
#include "data/JsonError.h"

namespace dino {

// Members in the order written, found by key in logarithmic time.
using Json = nlohmann::basic_json<IndexedObjectMap>;

class JsonUtils {
 public:
  JsonUtils() = delete;

  // Deeper nesting is refused before anything is built.
  static constexpr int kMaxDepth = 256;

  // Compact JSON of `o`; "{}" when `o` is null (an empty pointer or optional).
  template <class T>
  static std::string ToJson(const T& o);

  // `o` parsed as a T; T's empty value (see Empty) when `o` is empty. Throws
  // JsonError naming what was wrong.
  template <class T>
  static T FromJson(std::string_view o);

  // Null values: empty pointers and optionals.
  template <class T>
  static bool IsNull(const T& o);
  // T's empty value: an empty pointer or optional, else a default T.
  template <class T>
  static T Empty() {
    return T{};
  }

  // Throws JsonError when `text` nests deeper than kMaxDepth.
  static void CheckDepth(std::string_view text);
  // Parses with the depth check; throws JsonError.
  template <class JsonType>
  static JsonType Parse(std::string_view text);

 private:
  template <class T>
  struct Traits {
    static constexpr bool nullable = false;
    using Inner = T;
  };
  template <class U>
  struct Traits<std::optional<U>> {
    static constexpr bool nullable = true;
    using Inner = U;
  };
  template <class U>
  struct Traits<std::shared_ptr<U>> {
    static constexpr bool nullable = true;
    using Inner = U;
  };
  template <class U>
  struct Traits<std::unique_ptr<U>> {
    static constexpr bool nullable = true;
    using Inner = U;
  };
  template <class U>
  struct Traits<U*> {
    static constexpr bool nullable = true;
    using Inner = U;
  };

  template <class T>
  static std::string Dump(const T& value);
  template <class T>
  static T Read(std::string_view text);
  template <class T, class Inner>
  static T Wrap(Inner&& inner);
};

template <class T>
bool JsonUtils::IsNull(const T& o) {
  if constexpr (Traits<T>::nullable)
    return !o;
  else
    return false;
}

template <class T>
std::string JsonUtils::ToJson(const T& o) {
  if constexpr (Traits<T>::nullable) {
    if (!o) return "{}";
    return Dump(*o);
  } else {
    return Dump(o);
  }
}

template <class T>
std::string JsonUtils::Dump(const T& value) {
  CustomDateTimeConverter converter;
  CustomDateTimeConverter::Scope scope(converter);
  try {
    if constexpr (std::is_constructible_v<Json, const T&>) {
      return Json(value).dump();
    } else {
      static_assert(std::is_constructible_v<nlohmann::json, const T&>,
                    "no to_json for this type (see JsonUtils.h)");
      return nlohmann::json(value).dump();
    }
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("can't write JSON: ") + e.what());
  }
}

template <class T>
T JsonUtils::FromJson(std::string_view o) {
  if (o.empty()) return Empty<T>();
  CustomDateTimeConverter converter;
  CustomDateTimeConverter::Scope scope(converter);
  if constexpr (Traits<T>::nullable && !std::is_pointer_v<T>) {
    using Inner = typename Traits<T>::Inner;
    // "null" is no value, like an empty text.
    auto inner = Read<std::optional<Inner>>(o);
    if (!inner) return Empty<T>();
    return Wrap<T>(std::move(*inner));
  } else {
    static_assert(!std::is_pointer_v<T>, "FromJson can't make a raw pointer");
    return Read<T>(o);
  }
}

template <class T, class Inner>
T JsonUtils::Wrap(Inner&& inner) {
  if constexpr (std::is_same_v<T, std::shared_ptr<std::decay_t<Inner>>>)
    return std::make_shared<std::decay_t<Inner>>(std::forward<Inner>(inner));
  else if constexpr (std::is_same_v<T, std::unique_ptr<std::decay_t<Inner>>>)
    return std::make_unique<std::decay_t<Inner>>(std::forward<Inner>(inner));
  else
    return T(std::forward<Inner>(inner));
}

// Read<optional<U>>: a JSON null gives no value; other texts are read as U.
template <class T>
T JsonUtils::Read(std::string_view text) {
  auto convert = [](const auto& doc) -> T {
    if constexpr (Traits<T>::nullable) {
      using U = typename Traits<T>::Inner;
      if (doc.is_null()) return T{};
      return T(doc.template get<U>());
    } else {
      return doc.template get<T>();
    }
  };
  using Value = typename Traits<T>::Inner;
  try {
    if constexpr (requires(const Json& j) { j.template get<Value>(); }) {
      return convert(Parse<Json>(text));
    } else {
      return convert(Parse<nlohmann::json>(text));
    }
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("invalid JSON: ") + e.what());
  }
}

template <class JsonType>
JsonType JsonUtils::Parse(std::string_view text) {
  CheckDepth(text);
  try {
    return JsonType::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("invalid JSON: ") + e.what());
  }
}

}  // namespace dino
