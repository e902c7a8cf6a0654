#include "data/TaskLane.h"

#include <fstream>
#include <string>

namespace dino {

TaskLane::~TaskLane() {
  // The last owner: nobody appends any more.
  const uint64_t end = published_.load(std::memory_order_acquire);
  while (taken_ < end) PopFront();
  Settle();
  for (Block* b = head_; b;) {
    Block* next = b->next.load(std::memory_order_acquire);
    delete b;
    b = next;
  }
}

bool TaskLane::CounterIsTheClock() {
  std::ifstream in("/sys/devices/system/clocksource/clocksource0/current_clocksource");
  std::string name;
  return static_cast<bool>(in >> name) && name == "tsc";
}

void TaskLane::Grow() {
  Block* b = new Block;
  // Linked before any entry of it is published, so the taker finds it.
  tail_->next.store(b, std::memory_order_release);
  tail_ = b;
  used_ = 0;
}

void TaskLane::Settle() {
  // The producer links the next block only when it needs it; until then it
  // may still touch this one, which therefore stays.
  while (headUsed_ == kBlock) {
    Block* next = head_->next.load(std::memory_order_acquire);
    if (!next) return;
    delete head_;
    head_ = next;
    headUsed_ = 0;
  }
}

TaskLane::Entry& TaskLane::At(uint64_t n) {
  Settle();
  uint64_t place = headUsed_ + (n - taken_);
  Block* b = head_;
  while (place >= kBlock) {
    b = b->next.load(std::memory_order_acquire);
    place -= kBlock;
  }
  return b->At(static_cast<uint32_t>(place));
}

}  // namespace dino
