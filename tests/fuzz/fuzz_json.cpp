// A JSON document of any content: the scene-file reader's parser and the
// data layer's typed reader (a record with a date, a list and an optional).
#include <map>
#include <optional>
#include <vector>

#include "FuzzSupport.h"
#include "data/DateTime.h"
#include "data/JsonUtils.h"
#include "engine/assets/JsonFile.h"

namespace {

// Mixes several kinds of value, so that one input can exercise numbers, text, a list, a map, a
// date and an optional. Both conversions are templates on the JSON type, so they don't depend on
// which one the reader passes in.
struct Record {
  int number = 0;
  float ratio = 0.f;
  std::string name;
  std::vector<int> list;
  std::optional<std::string> maybe;
  std::map<std::string, double> table;
  dino::DateTime when{};
  template <class J>
  friend void to_json(J& j, const Record& r) {
    j["number"] = r.number;
    j["ratio"] = r.ratio;
    j["name"] = r.name;
    j["list"] = r.list;
    if (r.maybe)
      j["maybe"] = *r.maybe;
    else
      j["maybe"] = nullptr;
    j["table"] = r.table;
    j["when"] = r.when;
  }
  template <class J>
  friend void from_json(const J& j, Record& r) {
    j.at("number").get_to(r.number);
    j.at("ratio").get_to(r.ratio);
    j.at("name").get_to(r.name);
    j.at("list").get_to(r.list);
    // This key may be missing or null, and the optional then stays empty. The other keys are read
    // through `at` unchecked, so a missing one throws and the whole record is refused.
    if (j.contains("maybe") && !j.at("maybe").is_null())
      r.maybe = j.at("maybe").template get<std::string>();
    j.at("table").get_to(r.table);
    j.at("when").get_to(r.when);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::DataFolder();
  const std::string text = fuzz::Text(data, size);
  try {
    (void)engine::JsonFile::Parse(text, "fuzz.json").dump();
  } catch (const std::exception& e) {
    fuzz::Refused(e);
  }
  // A separate try, so that text refused by the scene parser still reaches the typed reader.
  try {
    const auto record = dino::JsonUtils::FromJson<std::optional<Record>>(text);
    if (record) (void)dino::JsonUtils::FromJson<Record>(dino::JsonUtils::ToJson(*record));
  } catch (const std::exception& e) {
    fuzz::Refused(e);
  }
  return 0;
}
