#pragma once
// One producer thread's queue of tasks for the main thread: the producer
// appends without a lock and without sharing a line with other producers;
// the main thread takes what was published, oldest first. Entries sit in
// fixed blocks, freed by the taker once it is past them.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>

namespace dino {

class TaskLane {
 public:
  struct Entry {
    int64_t stamp;  // Now() when queued: orders tasks of different lanes
    int32_t framesSkip;
    std::function<void()> action;
  };

  TaskLane() : head_(new Block), tail_(head_) {}
  ~TaskLane();
  TaskLane(const TaskLane&) = delete;
  TaskLane& operator=(const TaskLane&) = delete;

  // Producer side: one thread at a time. The action is built in place.
  template <class A>
  void Push(int32_t framesSkip, A&& action) {
    if (used_ == kBlock) Grow();
    Entry* e = ::new (tail_->Slot(used_))
        Entry{0, framesSkip, std::function<void()>(std::forward<A>(action))};
    // Read last, as close as can be to the publication.
    e->stamp = Now();
    ++used_;
    published_.store(++count_, std::memory_order_release);
  }

  // A time that orders tasks queued on different threads: read after all
  // the thread saw before, so a task queued after another one, on any
  // thread, reads a later time. On x86 the processor's counter, in a third
  // of the steady clock's time (the clock would cost a producer more than
  // the rest of an append), but only where the system clocks itself by that
  // counter: it does so only once it found the cores' counters in step.
  static int64_t Now() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool counterIsClock = CounterIsTheClock();
    if (counterIsClock) [[likely]] {
      __builtin_ia32_lfence();  // not before the loads ahead of it
      return static_cast<int64_t>(__builtin_ia32_rdtsc());
    }
#endif
    return std::chrono::steady_clock::now().time_since_epoch().count();
  }

  // Taker side: the main thread.
  uint64_t Published() const { return published_.load(std::memory_order_acquire); }
  uint64_t Taken() const { return taken_; }
  // The entry with number n, taken <= n < a count Published() gave.
  Entry& At(uint64_t n);
  Entry& Front() {
    if (headUsed_ == kBlock) Settle();
    return head_->At(headUsed_);
  }
  // Destroys the front entry.
  void PopFront() {
    Front().~Entry();
    ++headUsed_;
    ++taken_;
  }

  // Whether a thread is appending; handed between threads with acquire and
  // release, so a new producer sees where the last one stopped.
  std::atomic<bool> abandoned{false};

 private:
  static constexpr uint32_t kBlock = 1024;
  struct Block {
    struct alignas(Entry) Storage {
      std::byte bytes[sizeof(Entry)];
    };
    Storage slots[kBlock];
    std::atomic<Block*> next{nullptr};
    void* Slot(uint32_t i) { return slots[i].bytes; }
    Entry& At(uint32_t i) { return *std::launder(reinterpret_cast<Entry*>(Slot(i))); }
  };
  void Grow();
  static bool CounterIsTheClock();
  // A full front block whose successor is linked is freed.
  void Settle();

  // Taker's: the oldest block and the place of entry `taken_` in it.
  Block* head_;
  uint32_t headUsed_ = 0;
  uint64_t taken_ = 0;
  // Published count, apart from both sides' own lines.
  alignas(64) std::atomic<uint64_t> published_{0};
  // Producer's.
  alignas(64) Block* tail_;
  uint32_t used_ = 0;
  uint64_t count_ = 0;
};

}  // namespace dino
