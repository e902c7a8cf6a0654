/*
 * Picks a conversion route from what the descriptor reports; for lists it calls itself on each
 * piece of text.
 */
#include "data/TypeUtils.h"

#include <string>

namespace dino {

std::any TypeUtils::ConvertValue(const std::any& Value, const TypeDescriptor& newType) {
  try {
    if (newType.IsByteArray()) return Bytes{};
    if (!Value.has_value()) return newType.Default();
    if (std::type_index(Value.type()) == newType.Id()) return Value;
    if (newType.Underlying() || !newType.IsGenericList()) return newType.FromPrimitive(Value);

    const TypeDescriptor& element = *newType.ElementType();
    std::any list = newType.Default();
    const char* const* chars = std::any_cast<const char*>(&Value);
    // Anything but a non-null const char* or a std::string throws here, and the catch returns an
    // empty list.
    const std::string text =
        chars && *chars ? std::string(*chars) : std::any_cast<std::string>(Value);
    size_t start = 0;
    for (;;) {
      const size_t comma = text.find(',', start);
      const std::string piece =
          text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // The inner call catches its own failure, so a bad piece becomes the element's default and
      // the rest survive.
      newType.Append(list, ConvertValue(std::any(piece), element));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return list;
  } catch (...) {
    return newType.Default();
  }
}

}  // namespace dino
