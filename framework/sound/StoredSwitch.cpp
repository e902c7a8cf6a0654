/*
 * Keeps a switch as an integer under its key.
 */
#include "sound/StoredSwitch.h"

#include "engine/settings/StoredSettings.h"

namespace dino {

bool StoredSwitch::Read(const std::string& key) {
  auto& stored = engine::StoredSettings::Instance();
  // A stored value other than 1, such as 2, reads as off.
  return !stored.HasKey(key) || stored.GetInt(key, 0) == 1;
}

void StoredSwitch::Write(const std::string& key, bool on) {
  engine::StoredSettings::Instance().SetInt(key, on ? 1 : 0);
}

}  // namespace dino
