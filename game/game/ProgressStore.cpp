/*
 * Counts finished rounds per drawing and level in memory, and writes the whole record out after a
 * change. Loading goes through from_json, which either fills a complete record and sets its read
 * flag or throws. The constructor checks that flag to tell a usable document from one that exists
 * but could not be read. A failed write is logged and does not reach the caller, so play goes on
 * with the counts in memory.
 */
#include "game/ProgressStore.h"

#include <exception>

#include "engine/core/Log.h"

namespace dino {

namespace {
constexpr int kMaxCount = 1'000'000;
}

std::map<int, int>& ProgressData::At(GameLevel level) {
  return level == GameLevel::Little ? little : level == GameLevel::Big ? big : finished;
}
const std::map<int, int>& ProgressData::At(GameLevel level) const {
  return level == GameLevel::Little ? little : level == GameLevel::Big ? big : finished;
}

namespace {
Json Counts(const std::map<int, int>& counts) {
  Json out = Json::object();
  for (const auto& [index, count] : counts) out[std::to_string(index)] = count;
  return out;
}
}  // namespace

void to_json(Json& j, const ProgressData& p) {
  j = Json{{"finished", Counts(p.finished)}};
  // Empty levels are left out, but "finished" is written even when empty because from_json refuses
  // a document without it.
  if (!p.little.empty()) j["little"] = Counts(p.little);
  if (!p.big.empty()) j["big"] = Counts(p.big);
}

void from_json(const Json& j, ProgressData& p) {
  if (!j.is_object() || !j.contains("finished") || !j["finished"].is_object())
    throw JsonError("progress: no \"finished\" object");
  // The record is built aside and moved into p at the end, so a throw halfway leaves p as it was.
  ProgressData out;
  for (GameLevel level : kLevels) {
    const char* name = level == GameLevel::Middle ? "finished" : LevelName(level);
    if (!j.contains(name)) continue;
    if (!j[name].is_object())
      throw JsonError(std::string("progress: \"") + name + "\" is not an object");
    for (const auto& [key, value] : j[name].items()) {
      int index = 0;
      try {
        size_t used = 0;
        // stoi stops at the first character that is no digit: "12a" gives 12 with used at 2 of 3,
        // which the size check turns into an error.
        index = std::stoi(key, &used);
        if (used != key.size()) throw std::invalid_argument(key);
      } catch (const std::exception&) {
        throw JsonError("progress: drawing key '" + engine::Log::Excerpt(key) +
                        "' is not a number");
      }
      // The range is tested as long long before narrowing, so 5000000000 is refused instead of
      // wrapping into an int.
      if (!value.is_number_integer() || value.get<long long>() < 0 ||
          value.get<long long>() > kMaxCount)
        throw JsonError("progress: count of drawing " + engine::Log::Excerpt(key) +
                        " is not a whole number 0.." + std::to_string(kMaxCount));
      out.At(level)[index] = value.get<int>();
    }
  }
  out.read = true;
  p = std::move(out);
}

ProgressStore::ProgressStore() : document_(kDocumentName) {
  // Load warned already; saving now keeps the damaged file aside and starts over.
  if (!document_.data.read && document_.Exists()) {
    document_.data = {};
    SaveOrLog();
  }
}

int ProgressStore::Finished(int desenhoIndex, GameLevel level) const {
  const auto& counts = document_.data.At(level);
  // find adds no entry for a drawing never finished, which operator[] would.
  auto it = counts.find(desenhoIndex);
  return it == counts.end() ? 0 : it->second;
}

void ProgressStore::RecordFinished(int desenhoIndex, GameLevel level) {
  int& count = document_.data.At(level)[desenhoIndex];
  // The count stops at the largest value from_json accepts; one more would make the whole document
  // unreadable at the next start.
  if (count < kMaxCount) ++count;
  SaveOrLog();
}

void ProgressStore::Clear() {
  document_.data = {};
  SaveOrLog();
  engine::Log::Info("progress cleared");
}

void ProgressStore::SaveOrLog() {
  try {
    document_.Save();
    document_.data.read = true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("progress not saved: ") + e.what());
  }
}

}  // namespace dino
