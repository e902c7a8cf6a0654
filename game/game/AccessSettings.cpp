/*
 * Reads and writes the access options through the shared StoredSettings, checking each value as it
 * is read, so callers get a usable one whatever was stored.
 */
#include "game/AccessSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/settings/StoredSettings.h"

namespace dino {

namespace {
engine::StoredSettings& Stored() { return engine::StoredSettings::Instance(); }
}  // namespace

void AccessSettings::WarnOnce(const std::string& key, const std::string& what) {
  Stored().WarnOnce(key, what + "; using the default");
}

// Accepts just 0 and 1; a stored 2, for example, warns and reads as off.
bool AccessSettings::Flag(const char* key) {
  // A value of another kind warns in GetInt and gives the default.
  int v = Stored().GetInt(key, 0);
  if (v == 0 || v == 1) return v == 1;
  WarnOnce(key, "is " + std::to_string(v) + ", not 0 or 1");
  return false;
}

bool AccessSettings::SwitchAccess() { return Flag(kSwitchAccessKey); }
void AccessSettings::SetSwitchAccess(bool on) { Stored().SetInt(kSwitchAccessKey, on ? 1 : 0); }

float AccessSettings::SwitchPace() {
  float v = Stored().GetFloat(kSwitchPaceKey, kDefaultPace);
  // The finite test comes first, so NaN and infinities take the warning path.
  if (std::isfinite(v) && v >= kMinPace && v <= kMaxPace) return v;
  WarnOnce(kSwitchPaceKey, "is " + std::to_string(v) + " seconds, not " + std::to_string(kMinPace) +
                               ".." + std::to_string(kMaxPace));
  return kDefaultPace;
}

void AccessSettings::SetSwitchPace(float seconds) {
  // std::clamp would let NaN through, and an infinity would become a limit; both become the
  // default instead. A finite 20 is stored as 10.
  if (!std::isfinite(seconds)) seconds = kDefaultPace;
  Stored().SetFloat(kSwitchPaceKey, std::clamp(seconds, kMinPace, kMaxPace));
}

bool AccessSettings::HoldFreeDragging() { return Flag(kHoldFreeKey); }
void AccessSettings::SetHoldFreeDragging(bool on) { Stored().SetInt(kHoldFreeKey, on ? 1 : 0); }

}  // namespace dino
