// The stored access settings: defaults, the setters' limits, and stored
// values that no setter would write.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"
#include "game/AccessSettings.h"
#include "support/HeadlessFixture.h"

namespace {

using dino::AccessSettings;
using testing_support::HeadlessTest;

class AccessSettingsTest : public HeadlessTest {};

// Nothing has been stored by this test, and a missing value is no fault: the defaults must come
// back without a line in the log.
TEST_F(AccessSettingsTest, DefaultsAreOffAndTwoSecondsWithoutAWord) {
  EXPECT_FALSE(AccessSettings::SwitchAccess());
  EXPECT_FALSE(AccessSettings::HoldFreeDragging());
  EXPECT_FLOAT_EQ(AccessSettings::SwitchPace(), 2.f);
  EXPECT_TRUE(world.log().Lines().empty());
}

// A pace inside the range comes back unchanged, while 0.01 is raised to the minimum and 600
// lowered to the maximum.
TEST_F(AccessSettingsTest, SettersStoreWhatIsReadBackAndKeepThePaceInItsRange) {
  AccessSettings::SetSwitchAccess(true);
  AccessSettings::SetHoldFreeDragging(true);
  AccessSettings::SetSwitchPace(1.25f);
  EXPECT_TRUE(AccessSettings::SwitchAccess());
  EXPECT_TRUE(AccessSettings::HoldFreeDragging());
  EXPECT_FLOAT_EQ(AccessSettings::SwitchPace(), 1.25f);
  AccessSettings::SetSwitchPace(0.01f);
  EXPECT_FLOAT_EQ(AccessSettings::SwitchPace(), AccessSettings::kMinPace);
  AccessSettings::SetSwitchPace(600.f);
  EXPECT_FLOAT_EQ(AccessSettings::SwitchPace(), AccessSettings::kMaxPace);
  // NaN compares false with every number, so it has no nearer limit to be moved to; the default is
  // expected instead.
  AccessSettings::SetSwitchPace(std::nanf(""));
  EXPECT_FLOAT_EQ(AccessSettings::SwitchPace(), AccessSettings::kDefaultPace);
}

// A bad stored value gives the default, with one warning naming the key
// however often it is read.
TEST_F(AccessSettingsTest, ABadStoredValueGivesItsDefaultAndOneWarning) {
  // Writing to the store directly goes round the setters, which would have corrected the pace
  // before it was stored.
  auto& stored = engine::StoredSettings::Instance();
  struct Case {
    const char* key;
    std::function<void()> store;
    std::function<bool()> isDefault;
  };
  // The switches get numbers other than 0 and 1; the pace gets one number below its range and one
  // text. An out-of-range stored pace gives the default, not the nearest limit as in the setter.
  const Case cases[] = {
      {AccessSettings::kSwitchAccessKey,
       [&] { stored.SetInt(AccessSettings::kSwitchAccessKey, 7); },
       [] { return !AccessSettings::SwitchAccess(); }},
      {AccessSettings::kHoldFreeKey, [&] { stored.SetInt(AccessSettings::kHoldFreeKey, -1); },
       [] { return !AccessSettings::HoldFreeDragging(); }},
      {AccessSettings::kSwitchPaceKey,
       [&] { stored.SetFloat(AccessSettings::kSwitchPaceKey, 0.f); },
       [] { return AccessSettings::SwitchPace() == AccessSettings::kDefaultPace; }},
      {AccessSettings::kSwitchPaceKey,
       [&] { stored.SetString(AccessSettings::kSwitchPaceKey, "fast"); },
       [] { return AccessSettings::SwitchPace() == AccessSettings::kDefaultPace; }},
  };
  for (const Case& c : cases) {
    // Two cases share the pace key, so the log must be emptied for each count. The second still
    // expects its own warning: a new bad value is reported again.
    world.log().Clear();
    c.store();
    // Read twice on purpose: without the second read, the count below could not show a repeated
    // warning.
    EXPECT_TRUE(c.isDefault()) << c.key;
    EXPECT_TRUE(c.isDefault()) << c.key;
    int warnings = 0;
    for (const auto& line : world.log().Lines())
      warnings += line.text.find(c.key) != std::string::npos;
    EXPECT_EQ(warnings, 1) << c.key;
  }
}

}  // namespace
