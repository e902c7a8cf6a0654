#include "game/ContentPack.h"

namespace dino {

namespace {

const Json& Member(const Json& j, const char* key, const char* what) {
  if (!j.is_object() || !j.contains(key))
    throw JsonError(std::string(what) + ": no \"" + key + "\"");
  return j[key];
}

template <class T>
T Typed(const Json& j, const char* key, const char* what) {
  const Json& v = Member(j, key, what);
  bool ok = false;
  if constexpr (std::is_same_v<T, std::string>)
    ok = v.is_string();
  else
    ok = v.is_number_integer();
  if (!ok) throw JsonError(std::string(what) + ": \"" + key + "\" is of the wrong kind");
  return v.get<T>();
}

}  // namespace

void to_json(Json& j, const ContentPack& p) {
  j = Json{{"id", p.id},
           {"index", p.index},
           {"updated_at", p.updatedAt},
           {"size", p.size},
           {"md5", p.md5}};
}

void from_json(const Json& j, ContentPack& p) {
  p.id = Typed<std::string>(j, "id", "pack");
  p.index = Typed<int>(j, "index", "pack");
  p.updatedAt = Member(j, "updated_at", "pack").get<DateTime>();
  p.size = Typed<int64_t>(j, "size", "pack");
  p.md5 = Typed<std::string>(j, "md5", "pack");
}

void to_json(Json& j, const ContentCatalogue& c) { j = Json{{"packs", c.packs}}; }

void from_json(const Json& j, ContentCatalogue& c) {
  const Json& packs = Member(j, "packs", "catalogue");
  if (!packs.is_array()) throw JsonError("catalogue: \"packs\" is not a list");
  c.packs = packs.get<std::vector<ContentPack>>();
}

}  // namespace dino
