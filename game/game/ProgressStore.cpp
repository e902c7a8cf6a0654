#include "game/ProgressStore.h"

#include <exception>

#include "engine/core/Log.h"

namespace dino {

namespace {
constexpr int kMaxCount = 1'000'000;
}

void to_json(Json& j, const ProgressData& p) {
  Json finished = Json::object();
  for (const auto& [index, count] : p.finished) finished[std::to_string(index)] = count;
  j = Json{{"finished", finished}};
}

void from_json(const Json& j, ProgressData& p) {
  if (!j.is_object() || !j.contains("finished") || !j["finished"].is_object())
    throw JsonError("progress: no \"finished\" object");
  ProgressData out;
  for (const auto& [key, value] : j["finished"].items()) {
    int index = 0;
    try {
      size_t used = 0;
      index = std::stoi(key, &used);
      if (used != key.size()) throw std::invalid_argument(key);
    } catch (const std::exception&) {
      throw JsonError("progress: drawing key '" + engine::Log::Excerpt(key) + "' is not a number");
    }
    if (!value.is_number_integer() || value.get<long long>() < 0 ||
        value.get<long long>() > kMaxCount)
      throw JsonError("progress: count of drawing " + engine::Log::Excerpt(key) +
                      " is not a whole number 0.." + std::to_string(kMaxCount));
    out.finished[index] = value.get<int>();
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

int ProgressStore::Finished(int desenhoIndex) const {
  auto it = document_.data.finished.find(desenhoIndex);
  return it == document_.data.finished.end() ? 0 : it->second;
}

void ProgressStore::RecordFinished(int desenhoIndex) {
  int& count = document_.data.finished[desenhoIndex];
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
