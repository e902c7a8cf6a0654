#pragma once
// A drawing pack as the content server's catalogue.json lists it:
//   {"packs": [{"id": "sail-back", "index": 7, "updated_at": "2026-12-01T10:00:00.000Z",
//               "files": [{"name": "layout.json", "size": 1234, "md5": "<32 hex>"}, ...]}]}
// The files live below the server's address at packs/<id>/<name>.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DateTime.h"
#include "data/JsonUtils.h"

namespace dino {

struct ContentFile {
  std::string name;
  int64_t size = 0;
  std::string md5;
};

struct ContentPack {
  std::string id;
  int index = 0;
  DateTime updatedAt{};
  std::vector<ContentFile> files;
};

struct ContentCatalogue {
  std::vector<ContentPack> packs;
};

// Members missing or of the wrong kind throw JsonError naming them; the
// values themselves are judged by PackCheck.
void to_json(Json& j, const ContentFile& f);
void from_json(const Json& j, ContentFile& f);
void to_json(Json& j, const ContentPack& p);
void from_json(const Json& j, ContentPack& p);
void to_json(Json& j, const ContentCatalogue& c);
void from_json(const Json& j, ContentCatalogue& c);

}  // namespace dino
