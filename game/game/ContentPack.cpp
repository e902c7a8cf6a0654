/*
 * Converts packs and the catalogue to and from JSON. Reading goes through Member, which demands
 * the key, then Text or Whole check its kind, so an error names both the entry and the key.
 */
#include "game/ContentPack.h"

#include <cstdint>
#include <limits>

namespace dino {

namespace {

const Json& Member(const Json& j, const char* key, const char* what) {
  if (!j.is_object() || !j.contains(key))
    throw JsonError(std::string(what) + ": no \"" + key + "\"");
  return j[key];
}

std::string Text(const Json& j, const char* key, const char* what) {
  const Json& v = Member(j, key, what);
  if (!v.is_string()) throw JsonError(std::string(what) + ": \"" + key + "\" is not a text");
  return v.get<std::string>();
}

// The whole number, checked before it is narrowed: 2^32 + 9 is not 9.
template <class T>
T Whole(const Json& j, const char* key, const char* what) {
  const Json& v = Member(j, key, what);
  if (!v.is_number_integer())
    throw JsonError(std::string(what) + ": \"" + key + "\" is not a whole number");
  // Unsigned values are compared as uint64_t, so a huge one cannot turn negative and slip through.
  // For int, 4294967305 exceeds 2147483647 and throws; negative numbers take the signed branch.
  const bool fits = v.is_number_unsigned()
                        ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                        : v.get<int64_t>() >= std::numeric_limits<T>::min() &&
                              v.get<int64_t>() <= std::numeric_limits<T>::max();
  if (!fits) throw JsonError(std::string(what) + ": \"" + key + "\" is out of range");
  return v.get<T>();
}

}  // namespace

void to_json(Json& j, const ContentPack& p) {
  j = Json{{"id", p.id},
           {"index", p.index},
           {"updated_at", p.updatedAt},
           {"size", p.size},
           {"sha256", p.sha256}};
  if (!p.signature.empty()) j["signature"] = p.signature;
}

void from_json(const Json& j, ContentPack& p) {
  // Fields are filled in order, so a throw leaves p partly filled.
  p.id = Text(j, "id", "pack");
  p.index = Whole<int>(j, "index", "pack");
  p.updatedAt = Member(j, "updated_at", "pack").get<DateTime>();
  p.size = Whole<int64_t>(j, "size", "pack");
  // Only a missing key reads as empty; one that is present but not a text still throws.
  p.sha256 = j.contains("sha256") ? Text(j, "sha256", "pack") : std::string();
  p.signature = j.contains("signature") ? Text(j, "signature", "pack") : std::string();
}

void to_json(Json& j, const ContentCatalogue& c) { j = Json{{"packs", c.packs}}; }

void from_json(const Json& j, ContentCatalogue& c) {
  const Json& packs = Member(j, "packs", "catalogue");
  if (!packs.is_array()) throw JsonError("catalogue: \"packs\" is not a list");
  // One bad entry throws for the whole list, before c.packs is assigned.
  c.packs = packs.get<std::vector<ContentPack>>();
}

}  // namespace dino
