#pragma once
// A clock value as the JSON date form writes it: a civil date and time with
// no time zone attached, to the millisecond.
#include <chrono>
#include <ctime>

namespace dino {

using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

// `when` on this device's local clock, to the millisecond.
inline DateTime ToLocalDateTime(std::chrono::system_clock::time_point when) {
  const auto ms = std::chrono::time_point_cast<std::chrono::milliseconds>(when);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  return DateTime(ms.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

}  // namespace dino
