#pragma once
// A clock value as the JSON date form writes it: a civil date and time with
// no time zone attached, to the millisecond.
#include <chrono>

namespace dino {

using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

}  // namespace dino
