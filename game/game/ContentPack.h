#pragma once
// A drawing pack as the content server's catalogue.json lists it:
//   {"packs": [{"id": "sail-back", "index": 7, "updated_at": "2026-12-01T10:00:00.000Z",
//               "size": 123456, "sha256": "<64 hex digits>",
//               "signature": "<base64 Ed25519 signature of the pack file>"}, ...]}
// signed as a whole by catalogue.json.sig beside it (see ContentTrust).
// Each pack is one file below the server's address, packs/<id>.json:
//   {"index": 7, "layout": {"drawings": [<the drawing's layout record>]},
//    "pictures": {"THUMB_7": "<svg ...>", "CONTORNO_7": "...", "DESENHO_7_01": "...", ...}}
// The layout record may list "alike", the groups of piece numbers that look
// alike (missing: none); tools/content finds them from the pieces' pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DateTime.h"
#include "data/JsonUtils.h"

namespace dino {

struct ContentPack {
  std::string id;
  int index = 0;
  DateTime updatedAt{};
  int64_t size = 0;
  std::string sha256;
  // The publisher's signature of the file's exact bytes; empty for a pack
  // made on this device (never for one from a server: refused).
  std::string signature;
};

struct ContentCatalogue {
  std::vector<ContentPack> packs;
};

// Members missing or of the wrong kind throw JsonError naming them; the
// values themselves are judged by PackCheck. "sha256" and "signature" may be
// missing (read as empty), so that PackCheck refuses such a pack by name
// rather than the whole list failing.
void to_json(Json& j, const ContentPack& p);
void from_json(const Json& j, ContentPack& p);
void to_json(Json& j, const ContentCatalogue& c);
void from_json(const Json& j, ContentCatalogue& c);

}  // namespace dino
