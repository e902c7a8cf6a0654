#pragma once
// Small helpers the download tests share: fixed dates and source files.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DateTime.h"

namespace data_test {

// Midnight, January 1st of `year`, local time.
inline dino::DateTime Local(int year) {
  using namespace std::chrono;
  return dino::DateTime(local_days(std::chrono::year(year) / 1 / 1).time_since_epoch());
}

// Writes `bytes` to `folder`/src/`name` and returns its file:// address.
inline std::string WriteSource(const std::filesystem::path& folder, const std::string& name,
                               const std::string& bytes) {
  const std::filesystem::path p = folder / "src" / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  return "file://" + p.string();
}

}  // namespace data_test
