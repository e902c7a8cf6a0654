#pragma once
// Parses JSON text once into a read-only tree, the nesting limit checked by
// the parse itself, and turns parts of that tree into nlohmann values, the
// values the rest of the code reads.
#include <string>

#include <simdjson.h>
#include <nlohmann/json.hpp>

namespace engine {

class JsonDom {
 public:
  // Valid until the next Parse on the same thread. Throws AssetError naming
  // `label` for invalid text or nesting deeper than `maxDepth`.
  static simdjson::dom::element Parse(const std::string& text, const std::string& label,
                                      int maxDepth);
  // The same into `parser`: valid until its next parse.
  static simdjson::dom::element Parse(simdjson::dom::parser& parser, const std::string& text,
                                      const std::string& label, int maxDepth);
  static nlohmann::json ToJson(simdjson::dom::element element);
};

}  // namespace engine
