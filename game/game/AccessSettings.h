#pragma once
// The stored settings that open the round to every child: switch access
// (a scan moves the focus, one press picks and drops), the scan's pace, and
// hold-free dragging (tap a piece, then tap its place). A grown-up sets them
// (the grown-ups' corner calls the setters). Each is read back checked: a
// missing value gives its default; a stored value of the wrong kind or out of
// range gives the default and one warning naming the key.
#include <string>

namespace dino {

class AccessSettings {
 public:
  static constexpr const char* kSwitchAccessKey = "SWITCH_ACCESS";
  static constexpr const char* kSwitchPaceKey = "SWITCH_PACE";
  static constexpr const char* kHoldFreeKey = "HOLD_FREE_DRAGGING";
  // Seconds the scan rests on each piece or place.
  static constexpr float kDefaultPace = 2.f;
  static constexpr float kMinPace = 0.5f;
  static constexpr float kMaxPace = 10.f;

  static bool SwitchAccess();
  static void SetSwitchAccess(bool on);
  // In [kMinPace, kMaxPace]; the setter keeps a value inside.
  static float SwitchPace();
  static void SetSwitchPace(float seconds);
  static bool HoldFreeDragging();
  static void SetHoldFreeDragging(bool on);

 private:
  static bool Flag(const char* key);
  static void WarnOnce(const std::string& key, const std::string& what);
};

}  // namespace dino
