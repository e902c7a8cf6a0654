#pragma once
// Handle to one tween: small and copyable; stays safe after the tween ended.
#include <cstdint>
#include <functional>

#include "engine/routines/Routine.h"
#include "engine/tween/Ease.h"

namespace engine {

// Which pooled record, and which use of it; generations are never reused.
struct TweenId {
  static constexpr uint32_t kNone = 0xffffffffu;
  uint32_t index = kNone;
  uint32_t generation = 0;
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : id_(id) {}

  // Waiting for its first step or running.
  bool IsActive() const;
  // Ran to its end or was killed with complete; answers for recent tweens,
  // since ended records are reused (oldest first).
  bool IsComplete() const;
  void Kill(bool complete = false) const;
  // Replaces the handler; it runs once, on completion.
  Tween OnComplete(std::function<void()> handler) const;
  Tween SetEase(Ease ease) const;
  Tween SetSnap(bool snap) const;
  float Elapsed() const;
  float Duration() const;
  // co_await in a routine: resumes once the tween completed or was killed.
  PolledWait WaitForCompletion() const;

  TweenId Id() const { return id_; }

 private:
  TweenId id_;
};

}  // namespace engine
