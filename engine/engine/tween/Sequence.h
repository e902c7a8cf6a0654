#pragma once
// Handle to a sequence: tweens placed at times on one timeline.
#include <functional>

#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {

class Sequence {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : id_(id) {}

  // Places a tween that has not yet started at `atTime` seconds; only
  // before the sequence's first step.
  Sequence Insert(float atTime, const Tween& tween) const;
  // Places it where the sequence currently ends.
  Sequence Append(const Tween& tween) const;
  Sequence OnComplete(std::function<void()> handler) const;

  bool IsActive() const;
  bool IsComplete() const;
  // Kills its tweens too; with complete, they jump to their goals first.
  void Kill(bool complete = false) const;
  float Elapsed() const;
  float Duration() const;
  PolledWait WaitForCompletion() const;

  TweenId Id() const { return id_; }

 private:
  TweenId id_;
};

}  // namespace engine
