#include "engine/assets/JsonDom.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetError.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// nlohmann's text without its "[json.exception...] " prefix.
std::string Plain(const std::exception& e) {
  std::string what = e.what();
  const auto close = what.find("] ");
  if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what = what.substr(close + 2);
  return what;
}

// Finds where parsing stops: the library's other failures (a number too
// large for a double) carry no position of their own.
class ErrorLocator : public nlohmann::json_sax<Json> {
 public:
  std::size_t at = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception&) override {
    at = position >= token.size() ? position - token.size() : 0;  // the token's start
    return false;
  }
};

// "line L, column C" (both from 1) of the byte at `offset`.
std::string LineAndColumn(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What is wrong and where. The fast parser does not tell the place, so on
// this rare path the text is read again by one that does.
std::string Where(const std::string& text, simdjson::error_code error) {
  try {
    const Json parsed = Json::parse(text);
    (void)parsed;
  } catch (const Json::parse_error& e) {
    return ": " + Plain(e);  // its text already says where
  } catch (const Json::exception& e) {
    ErrorLocator locator;
    Json::sax_parse(text, &locator);
    return " at " + LineAndColumn(text, locator.at) + ": " + Plain(e);
  }
  return std::string(": ") + simdjson::error_message(error);
}

}  // namespace

simdjson::dom::element JsonDom::Parse(const std::string& text, const std::string& label,
                                      int maxDepth) {
  // One parser per thread keeps its buffers between files.
  thread_local simdjson::dom::parser parser;
  return Parse(parser, text, label, maxDepth);
}

simdjson::dom::element JsonDom::Parse(simdjson::dom::parser& parser, const std::string& text,
                                      const std::string& label, int maxDepth) {
  // The parser counts the document itself as a level.
  const size_t depth = static_cast<size_t>(maxDepth > 0 ? maxDepth : 0) + 1;
  if (parser.max_depth() != depth || parser.capacity() < text.size()) {
    if (parser.allocate(std::max(parser.capacity(), text.size()), depth) != simdjson::SUCCESS)
      throw AssetError(label + ": out of memory while reading");
  }
  // Editors may start a file with a byte order mark; it is no part of the JSON.
  const size_t skip = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  const bool padded = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
  simdjson::dom::element root;
  const simdjson::error_code error =
      parser.parse(text.data() + skip, text.size() - skip, !padded).get(root);
  if (error == simdjson::DEPTH_ERROR)
    throw AssetError(label + ": nested deeper than " + std::to_string(maxDepth) + " levels");
  if (error != simdjson::SUCCESS) throw AssetError(label + ": invalid JSON" + Where(text, error));
  return root;
}

Json JsonDom::ToJson(simdjson::dom::element e) {
  switch (e.type()) {
    case simdjson::dom::element_type::ARRAY: {
      Json out = Json::array();
      auto& items = out.get_ref<Json::array_t&>();
      const simdjson::dom::array array(e);
      items.reserve(array.size());
      for (simdjson::dom::element item : array) items.push_back(ToJson(item));
      return out;
    }
    case simdjson::dom::element_type::OBJECT: {
      Json out = Json::object();
      auto& fields = out.get_ref<Json::object_t&>();
      // A repeated key: the last one wins, as nlohmann's own parser does.
      for (simdjson::dom::key_value_pair field : simdjson::dom::object(e))
        fields[std::string(field.key)] = ToJson(field.value);
      return out;
    }
    case simdjson::dom::element_type::INT64: {
      // Whole numbers from 0 up read as unsigned, as nlohmann reads them.
      const int64_t v = int64_t(e);
      return v >= 0 ? Json(static_cast<uint64_t>(v)) : Json(v);
    }
    case simdjson::dom::element_type::UINT64:
      return Json(uint64_t(e));
    case simdjson::dom::element_type::DOUBLE:
      return Json(double(e));
    case simdjson::dom::element_type::STRING:
      return Json(std::string(std::string_view(e)));
    case simdjson::dom::element_type::BOOL:
      return Json(bool(e));
    case simdjson::dom::element_type::NULL_VALUE:
      break;
  }
  return Json(nullptr);
}

}  // namespace engine
