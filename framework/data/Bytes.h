#pragma once
// The byte-array type of files and downloads.
#include <cstdint>
#include <vector>

namespace dino {

using Bytes = std::vector<std::uint8_t>;

}  // namespace dino
