// A catalogue entry is refused before anything is fetched when its id could
// leave the data folder, its drawing index is taken or out of range, or its
// size or digest is not sane.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "game/PackCheck.h"

namespace {

dino::ContentPack Good() {
  dino::ContentPack p;
  p.id = "sail-back";
  p.index = 7;
  p.size = 1000;
  p.md5 = "0123456789abcdef0123456789abcdef";
  return p;
}

TEST(PackCheck, EntriesAreJudgedBeforeAnyDownload) {
  struct Case {
    const char* what;
    std::function<void(dino::ContentPack&)> spoil;
    const char* says;  // empty: accepted
  };
  const Case cases[] = {
      {"a good entry", [](dino::ContentPack&) {}, ""},
      {"an id with a path", [](dino::ContentPack& p) { p.id = "../escaped"; }, "id must be"},
      {"an id with a slash", [](dino::ContentPack& p) { p.id = "a/b"; }, "id must be"},
      {"an absolute id", [](dino::ContentPack& p) { p.id = "/tmp"; }, "id must be"},
      {"an empty id", [](dino::ContentPack& p) { p.id = ""; }, "id must be"},
      {"a capital id", [](dino::ContentPack& p) { p.id = "Sail"; }, "id must be"},
      {"an id in use", [](dino::ContentPack& p) { p.id = "club-tail"; }, "id is taken"},
      {"a packaged index", [](dino::ContentPack& p) { p.index = 3; }, "not in 7..99"},
      {"an index past 99", [](dino::ContentPack& p) { p.index = 100; }, "not in 7..99"},
      {"an index in use", [](dino::ContentPack& p) { p.index = 8; }, "is taken"},
      {"no size", [](dino::ContentPack& p) { p.size = 0; }, "size"},
      {"a huge size", [](dino::ContentPack& p) { p.size = int64_t{1} << 40; }, "size"},
      {"a short digest", [](dino::ContentPack& p) { p.md5 = "abc"; }, "digest"},
      {"a digest in capitals",
       [](dino::ContentPack& p) { p.md5 = "0123456789ABCDEF0123456789ABCDEF"; }, "digest"},
  };
  for (const Case& c : cases) {
    dino::ContentPack p = Good();
    c.spoil(p);
    std::string error;
    try {
      dino::PackCheck::CheckEntry(p, {1, 2, 3, 4, 5, 6, 8}, {"club-tail"});
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    if (*c.says == 0)
      EXPECT_EQ(error, "") << c.what;
    else
      EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(PackCheck, CatalogueNumbersAreReadWholeAndOutsideTextIsQuotedShort) {
  const std::string entry = R"("id": "sail-back", "updated_at": "2026-12-01T10:00:00.000Z",
                                "md5": "0123456789abcdef0123456789abcdef")";
  // 2^32 + 9 would be drawing 9 once cut to 32 bits; 2^64 - 1 a size of -1.
  for (const std::string numbers :
       {R"("index": 4294967305, "size": 100)", R"("index": -4294967287, "size": 100)",
        R"("index": 7, "size": 18446744073709551615)"}) {
    const std::string text = R"({"packs": [{)" + entry + ", " + numbers + "}]}";
    EXPECT_THROW(dino::JsonUtils::FromJson<dino::ContentCatalogue>(text), dino::JsonError)
        << numbers;
  }
  dino::ContentPack p = Good();
  p.id = std::string("ab\0cd\n", 6) + std::string(100 << 20, 'x');
  std::string error;
  try {
    dino::PackCheck::CheckEntry(p, {}, {});
  } catch (const std::runtime_error& e) {
    error = e.what();
  }
  EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
  EXPECT_NE(error.find("pack 'ab\\x00cd\\x0a"), std::string::npos) << error;
}

}  // namespace
