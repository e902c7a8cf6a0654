/*
 * Walks JSON text once and counts open brackets, so Parse can refuse deep nesting before the
 * library's parser sees it; broken syntax is left to that parser.
 */
#include "data/JsonUtils.h"

namespace dino {

void JsonUtils::CheckDepth(std::string_view text) {
  // Brackets outside strings; escapes inside strings skip one character.
  int depth = 0;
  bool inString = false;
  const char* p = text.data();
  const char* end = p + text.size();
  for (; p != end; ++p) {
    const char c = *p;
    if (inString) {
      if (c == '\\') {
        // An escaped quote must not end the string; a trailing backslash stops here, or the loop's
        // ++p would pass end.
        if (++p == end) break;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxDepth)
          throw JsonError("invalid JSON: nested deeper than " + std::to_string(kMaxDepth) +
                          " levels");
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
}

}  // namespace dino
