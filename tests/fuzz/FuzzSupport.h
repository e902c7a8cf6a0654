#pragma once
// What every fuzz target shares: a private data folder and a quiet log.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

// Made once per process under the temporary folder and used as the data
// folder (DINO_DATA_DIR); the log is silenced.
const std::filesystem::path& DataFolder();

// With DINO_FUZZ_VERBOSE set, says why an input was refused (to look at a
// seed or a finding by hand).
void Refused(const std::exception& e);

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
inline std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
  return std::vector<uint8_t>(data, data + size);
}

}  // namespace fuzz
