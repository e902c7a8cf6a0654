/*
 * Pins down the exact text JsonUtils writes and what it accepts back, for dates, BaseModel
 * records, plain values and large objects. Most tests compare whole strings, so key order,
 * left-out keys and the date form are all part of the contract. Reading is checked from both
 * sides: good text gives the value, and anything else must end in a JsonError instead of a
 * half-read result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "data/BaseModel.h"
#include "data/CustomDateTimeConverter.h"
#include "data/JsonUtils.h"

using dino::BaseModel;
using dino::DateTime;
using dino::JsonError;
using dino::JsonUtils;
using namespace std::chrono;

namespace {

// Adds the time of day to midnight of the given date as a local time, so no time zone shifts the
// fields.
DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
  return DateTime{local_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} + seconds{s} +
         milliseconds{ms};
}

// A derived model: base keys first, then its own.
struct Toy : BaseModel {
  std::string name;
  template <class J>
  friend void to_json(J& j, const Toy& t) {
    // The base must write first: members keep the order they were added in, which puts id and the
    // dates ahead of name.
    to_json(j, static_cast<const BaseModel&>(t));
    j["name"] = t.name;
  }
  template <class J>
  friend void from_json(const J& j, Toy& t) {
    from_json(j, static_cast<BaseModel&>(t));
    // A missing name becomes an empty string, whereas a value the base refuses has already thrown
    // by this point.
    t.name = j.value("name", "");
  }
};

// Mapped with nlohmann's own macro, to nlohmann::json only.
struct Plain {
  int a = 0;
  DateTime when{};
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Plain, a, when)
};

TEST(DateForm, MillisecondsAreAlwaysWrittenAsZeroAndTheClockIsUnchanged) {
  dino::CustomDateTimeConverter c;
  EXPECT_EQ(c.DateTimeFormat(), "yyyy-MM-ddTHH:mm:ss.000Z");
  // The 750 ms are cut off, not rounded; rounding up would carry this time into 2022.
  EXPECT_EQ(c.Write(At(2021, 12, 31, 23, 59, 59, 750)), "2021-12-31T23:59:59.000Z");
  // Times before 1970 are negative counts, so splitting off the day has to round down or the date
  // would be one day late.
  EXPECT_EQ(c.Write(At(1969, 7, 20, 3, 4, 5)), "1969-07-20T03:04:05.000Z");
  EXPECT_EQ(JsonUtils::ToJson(At(2020, 5, 1, 10, 20, 30, 1)), "\"2020-05-01T10:20:30.000Z\"");
}

TEST(DateForm, ReadingTakesTheFormAndRefusesAnythingElseClearly) {
  dino::CustomDateTimeConverter c;
  EXPECT_EQ(c.Read("2020-05-01T10:20:30.000Z"), At(2020, 5, 1, 10, 20, 30));
  // Reading keeps the fraction that writing drops, so a time with milliseconds doesn't survive a
  // round trip through text.
  EXPECT_EQ(c.Read("2020-05-01T10:20:30.123Z"), At(2020, 5, 1, 10, 20, 30, 123));
  EXPECT_EQ(c.Read("2020-05-01T10:20:30"), At(2020, 5, 1, 10, 20, 30));
  // In turn: month 13, 29 February in a year that isn't a leap year, hour 24, a space in place of
  // the T, no date at all, and extra letters after the Z.
  for (const char* bad :
       {"2020-13-01T10:20:30.000Z", "2021-02-29T00:00:00.000Z", "2020-05-01T24:00:00.000Z",
        "2020-05-01 10:20:30", "yesterday", "2020-05-01T10:20:30.000Zulu"}) {
    try {
      c.Read(bad);
      ADD_FAILURE() << bad;
    } catch (const JsonError& e) {
      // The message has to quote the refused text, so that a log line alone shows which value was
      // bad.
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
}

TEST(BaseModelJson, KeysInOrderAndEmptyOnesLeftOut) {
  BaseModel m;
  // Unset fields are left out altogether, not written as null.
  EXPECT_EQ(JsonUtils::ToJson(m), "{}");
  m.setId(7);
  m.setCreatedAt(At(2020, 5, 1, 10, 20, 30));
  EXPECT_EQ(JsonUtils::ToJson(m), "{\"id\":7,\"created_at\":\"2020-05-01T10:20:30.000Z\"}");
  m.setUpdatedAt(At(2020, 5, 2, 0, 0, 0));
  EXPECT_EQ(JsonUtils::ToJson(m),
            "{\"id\":7,\"created_at\":\"2020-05-01T10:20:30.000Z\","
            "\"updated_at\":\"2020-05-02T00:00:00.000Z\"}");

  Toy t;
  t.setId(3);
  t.name = "rex";
  EXPECT_EQ(JsonUtils::ToJson(t), "{\"id\":3,\"name\":\"rex\"}");
}

TEST(BaseModelJson, ReadingMissingOrNullKeysGivesNoValue) {
  auto m = JsonUtils::FromJson<Toy>(
      "{\"updated_at\":null,\"created_at\":\"2020-05-01T10:20:30.000Z\",\"name\":\"t\"}");
  // A key that is absent, as id is here, and one that is null, as updated_at is, both read as no
  // value.
  EXPECT_EQ(m.id(), std::nullopt);
  EXPECT_EQ(m.createdAt(), At(2020, 5, 1, 10, 20, 30));
  EXPECT_EQ(m.updatedAt(), std::nullopt);
  EXPECT_EQ(m.name, "t");
  // 4294967296 is 2^32, one more than 32 bits can hold; narrowing it silently would give 0. The
  // other texts have a string id, a fraction, a date in another form, and an array where an object
  // belongs.
  for (const char* bad : {"{\"id\":\"7\"}", "{\"id\":7.5}", "{\"id\":4294967296}",
                          "{\"created_at\":\"May 1st\"}", "[1]"})
    EXPECT_THROW(JsonUtils::FromJson<BaseModel>(bad), JsonError) << bad;
}

TEST(JsonUtilsTest, EmptyAndNullAndInvalidTexts) {
  // Empty text is treated like null: an optional has no value, a shared_ptr is null and an int is
  // 0. Text that is started but broken, such as "{", is still an error.
  EXPECT_EQ(JsonUtils::FromJson<std::optional<Toy>>("").has_value(), false);
  EXPECT_EQ(JsonUtils::FromJson<std::optional<Toy>>("null").has_value(), false);
  EXPECT_EQ(JsonUtils::FromJson<std::shared_ptr<int>>(""), nullptr);
  EXPECT_EQ(*JsonUtils::FromJson<std::shared_ptr<int>>("5"), 5);
  EXPECT_EQ(JsonUtils::FromJson<int>(""), 0);
  EXPECT_THROW(JsonUtils::FromJson<int>("{"), JsonError);
  EXPECT_THROW(JsonUtils::FromJson<int>("\"x\""), JsonError);
  // Brackets inside strings don't count as nesting.
  EXPECT_EQ(JsonUtils::FromJson<std::string>("\"" + std::string(1000, '[') + "\\\"\""),
            std::string(1000, '[') + "\"");
  EXPECT_THROW(JsonUtils::FromJson<dino::Json>(std::string(JsonUtils::kMaxDepth + 1, '[')),
               JsonError);
  // Exactly kMaxDepth nested arrays, all closed, still parse, so the limit itself is allowed.
  EXPECT_NO_THROW(JsonUtils::FromJson<dino::Json>(std::string(JsonUtils::kMaxDepth, '[') +
                                                  std::string(JsonUtils::kMaxDepth, ']')));
}

TEST(JsonUtilsTest, CompactOutputAndRecordsMappedForPlainJson) {
  EXPECT_EQ(JsonUtils::ToJson(std::vector<int>{1, 2}), "[1,2]");
  Plain p{4, At(2000, 1, 2, 3, 4, 5)};
  const std::string text = JsonUtils::ToJson(p);
  EXPECT_EQ(text, "{\"a\":4,\"when\":\"2000-01-02T03:04:05.000Z\"}");
  Plain back = JsonUtils::FromJson<Plain>(text);
  EXPECT_EQ(back.a, 4);
  EXPECT_EQ(back.when, p.when);
}

TEST(JsonUtilsTest, InvalidUtf8IsAWriteErrorNotGarbage) {
  // The bytes 0xff and 0xfe never occur in valid UTF-8.
  EXPECT_THROW(JsonUtils::ToJson(std::string("\xff\xfe")), JsonError);
}

// Objects large enough to be indexed, through the edits and copies records make.
TEST(JsonObjects, KeepTheirMemberOrderAndFindEveryKeyThroughEditsAndCopies) {
  dino::Json j = dino::Json::object();
  // Keys go in from k39 down to k0 while the values rise, so key k<i> holds 39 - i; k7, for one,
  // holds 32.
  for (int i = 0; i < 40; ++i) j["k" + std::to_string(39 - i)] = i;
  j["k5"] = "again";  // an existing key keeps its place
  EXPECT_EQ(j.size(), 40u);
  EXPECT_EQ(j.begin().key(), "k39");
  EXPECT_EQ(j["k5"], "again");
  // Erasing the first member and one in the middle moves those behind them, and lookups by key
  // must still find them.
  j.erase("k39");
  j.erase("k20");
  dino::Json copy = j;
  dino::Json moved = std::move(copy);
  // The original and the moved copy are both checked, so neither may depend on the other's
  // storage.
  for (const dino::Json* o : {&j, &moved}) {
    EXPECT_EQ(o->size(), 38u);
    EXPECT_FALSE(o->contains("k39"));
    EXPECT_FALSE(o->contains("k20"));
    // Stops at 38 because k39 is gone, and skips k20 for the same reason. The value of k5 was
    // replaced, so it doesn't follow the 39 - i rule.
    for (int i = 0; i < 39; ++i) {
      if (i == 20) continue;
      EXPECT_EQ(o->at("k" + std::to_string(i)), i == 5 ? dino::Json("again") : dino::Json(39 - i))
          << i;
    }
    EXPECT_EQ(o->begin().key(), "k38");
  }
  // A repeated key in a text: the last value, at the first place.
  const auto parsed = JsonUtils::Parse<dino::Json>(
      "{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"e\":5,\"f\":6,\"g\":7,\"h\":8,\"i\":9,\"j\":10,\"a\":"
      "11}");
  EXPECT_EQ(parsed.dump(),
            "{\"a\":11,\"b\":2,\"c\":3,\"d\":4,\"e\":5,\"f\":6,\"g\":7,\"h\":8,\"i\":9,\"j\":10}");
}

}  // namespace
