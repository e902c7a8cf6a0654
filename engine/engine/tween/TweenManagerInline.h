#pragma once
// The part of a tween step that a setter's own type compiles: the pool's hot
// record and the straight run over records that hold one kind of setter.
// Included by TweenManager.h only.
#include <cstring>
#include <exception>
#include <new>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

enum class TweenManager::Phase : uint8_t { Free, Waiting, Running, Complete, Killed };

enum class TweenManager::Kind : uint8_t {
  Position,
  LocalPosition,
  LocalScale,
  Rotation,
  SizeDelta,
  Color,
  Alpha,
  ColorAlpha,
  Float,
  Sequence,
};

// All a step of a float tween reads of its record, setter included, in 40
// bytes: a large pool streams through one array, and less of it, so a million
// records stay closer to the caches. The one field a step writes, the time
// run, lies in an array of its own beside them (see ElapsedOf): the records
// stay clean and are not written back.
struct TweenManager::Hot {
  // The first eight bytes say in one compare whether a step runs it inline.
  uint32_t generation = 0;
  Phase phase{};
  Kind kind{};
  bool nested = false;  // held by a sequence (`parent`)
  bool snap = false;
  float duration = 0.f;
  Ease ease{};
  float fromX = 0.f;  // the first component of `from` and `to`; the rest is cold
  float toX = 0.f;
  FloatSink sink;  // of a float tween

  // Same tolerance as timed waits, so 3 frames of 0.1 s end a 0.3 s tween.
  static constexpr float kEpsilon = 1e-6f;

  // The common case, stepped inline: the running top-level float tween of
  // `id` without snapping, not at its end. One branch for the tests, not
  // one each: hence the compare of the first eight bytes and & over ints.
  bool RunsInline(TweenId id, float elapsed, float dt) const {
    struct Tag {
      uint32_t generation;
      Phase phase;
      Kind kind;
      bool nested;
      bool snap;
    };
    static_assert(sizeof(Tag) == sizeof(uint64_t));
    const Tag wanted{id.generation, Phase::Running, Kind::Float, false, false};
    uint64_t a, b;
    std::memcpy(&a, this, sizeof a);
    std::memcpy(&b, &wanted, sizeof b);
    return (int{a == b} & int{elapsed + dt + kEpsilon < duration}) != 0;
  }
  // Advances an inline tween by dt: its new value. The default ease straight
  // through, others through the table.
  float Advance(float& elapsed, float dt) const {
    const float e0 = elapsed + dt;
    elapsed = e0;
    const float t = e0 / duration;
    float e = t * (2.f - t);
    if (ease != Ease::OutQuad) [[unlikely]]
      e = EaseValue(ease, t);
    return fromX + (toX - fromX) * e;
  }
};

// What a step's inline runs share.
struct TweenManager::StepPass {
  size_t end = 0;  // of this run of the list
  size_t n = 0;    // the list's length when the step began
  float dt = 0.f;
  // Targets are not asked whether they live while no object died since every
  // listed target was last seen alive (a death during this step, a setter's,
  // makes every later target count).
  uint64_t deathsAtStart = 0;
  bool allSeen = false;
  bool fetchAhead = false;
  static constexpr size_t kAhead = 48;

  bool TargetsKnownAlive() const {
    return (int{allSeen} & int{Object::Deaths() == deathsAtStart}) != 0;
  }
};

inline TweenManager::Hot& TweenManager::HotOf(uint32_t index) const {
  return hotBlocks_[index / kHotBlock][index % kHotBlock];
}

// A block holds kHotBlock records, then their times run.
inline float& TweenManager::ElapsedOf(uint32_t index) const {
  return reinterpret_cast<float*>(hotBlocks_[index / kHotBlock] + kHotBlock)[index % kHotBlock];
}

template <class F>
const TweenManager::SinkOps TweenManager::kSinkOps = {
    [](void* state, float v) { (*std::launder(static_cast<F*>(state)))(v); }, &RunSinks<F>};

// From list place `i`, while the records are inline and hold a setter of
// `self`'s kind: where it stopped. The list and the blocks are read through
// the manager each time, since a setter may add tweens.
template <class F>
size_t TweenManager::RunSinks(TweenManager& m, const StepPass& pass, size_t i,
                              const SinkOps* self) {
  for (; i < pass.end; ++i) {
    // Here, not in a function of its own: the compiler takes a function
    // that only asks for memory for one without effect, and drops the call.
    if (pass.fetchAhead && i + StepPass::kAhead < pass.n) {
      const uint32_t ahead = m.active_[i + StepPass::kAhead].index;
      const Hot* a = &m.HotOf(ahead);
      __builtin_prefetch(a);  // a record may straddle two lines
      __builtin_prefetch(reinterpret_cast<const char*>(a + 1) - 1);
      __builtin_prefetch(&m.ElapsedOf(ahead), 1);
    }
    const TweenId id = m.active_[i];
    Hot& h = m.HotOf(id.index);
    float& elapsed = m.ElapsedOf(id.index);
    if (!((int{h.RunsInline(id, elapsed, pass.dt)} & int{pass.TargetsKnownAlive()} &
           int{h.sink.ops == self}) != 0))
      break;
    const float v = h.Advance(elapsed, pass.dt);
    try {
      (*std::launder(reinterpret_cast<F*>(h.sink.state)))(v);
    } catch (const std::exception& e) {
      m.SetterFailed(id.index, &e);
    } catch (...) {
      m.SetterFailed(id.index, nullptr);
    }
  }
  return i;
}

}  // namespace engine
