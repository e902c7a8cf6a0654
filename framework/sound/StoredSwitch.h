#pragma once
// A switch remembered in the stored settings: 1 on, 0 off; no value counts as
// on, so a fresh installation starts with the switch on.
#include <string>

namespace dino {

class StoredSwitch {
 public:
  static bool Read(const std::string& key);
  static void Write(const std::string& key, bool on);
};

}  // namespace dino
