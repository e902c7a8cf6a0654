#pragma once
// Per-runtime pool of tweens and sequences, stepped once per frame on the
// Tweens stage. Get it with runtime.Service<TweenManager>().
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

class Object;
class Runtime;
class Transform;

class TweenManager {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current runtime's manager, made on first use; null outside a runtime.
  // Process-wide because tween handles and calls name only their target, which
  // may be any engine object, not only one in a scene.
  static TweenManager* Current();
  // The current runtime's manager if one was made.
  static TweenManager* Find();

  // Each starts from the value at its first step and reaches `to` after
  // `duration` seconds. Targets must be engine objects.
  Tween Move(Transform& target, const glm::vec3& world, float duration, bool snap = false);
  Tween LocalMove(Transform& target, const glm::vec3& local, float duration, bool snap = false);
  Tween Scale(Transform& target, const glm::vec3& scale, float duration);
  Tween Rotate(Transform& target, const glm::vec3& euler, float duration,
               RotateMode mode = RotateMode::Fast);
  Tween Size(ISizeDeltaTarget& target, const glm::vec2& size, float duration);
  Tween Color(IColorTarget& target, const engine::Color& color, float duration);
  // Only the alpha of the colour changes.
  Tween Fade(IColorTarget& target, float alpha, float duration);
  Tween Fade(IAlphaTarget& target, float alpha, float duration);
  Tween Float(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
              float duration);
  // A small plain setter (a lambda holding a pointer or a reference) is kept
  // in the record and called directly: a large pool steps without
  // std::function's extra indirection and storage.
  template <class Set>
  requires(!std::is_same_v<std::decay_t<Set>, std::function<void(float)>> &&
           std::is_invocable_v<std::decay_t<Set>&, float>) Tween
      Float(Object& target, std::function<float()> get, Set&& set, float to, float duration) {
    using F = std::decay_t<Set>;
    if constexpr (sizeof(F) <= sizeof(FloatSink::state) && alignof(F) <= alignof(FloatSink) &&
                  std::is_trivially_copyable_v<F> && !std::is_pointer_v<F>) {
      FloatSink sink;
      ::new (static_cast<void*>(sink.state)) F(std::forward<Set>(set));
      sink.ops = &kSinkOps<F>;
      return FloatWith(target, std::move(get), sink, to, duration);
    } else {
      return Float(target, std::move(get), std::function<void(float)>(std::forward<Set>(set)), to,
                   duration);
    }
  }
  engine::Sequence Sequence();

  // Advances every running tween by dt; tweens made meanwhile start next step.
  void Step(float dt);
  // Every tween of exactly `target` (a transform's tweens go through the
  // transform, not its object), and every sequence holding one.
  void Kill(const Object& target, bool complete = false);
  void KillAll(bool complete = false);
  // Running tweens and sequences; while non-zero the frame loop must not idle.
  size_t ActiveCount() const { return liveCount_; }

  Ease DefaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

 private:
  friend class Tween;
  friend class engine::Sequence;
  struct Hot;
  struct StepPass;
  // What a setter kept in a record does, by its type: one call, or a run of
  // steps over the records after it that hold the same kind of setter, with
  // the setter inlined (a large pool makes no call per tween).
  struct SinkOps {
    void (*call)(void* state, float v);
    size_t (*run)(TweenManager& m, const StepPass& pass, size_t i, const SinkOps* self);
  };
  // A setter kept in the record: what it does and a copy of its state.
  struct alignas(8) FloatSink {
    const SinkOps* ops = nullptr;
    unsigned char state[8] = {};
  };
  template <class F>
  static const SinkOps kSinkOps;
  template <class F>
  static size_t RunSinks(TweenManager& m, const StepPass& pass, size_t i, const SinkOps* self);
  static constexpr uint32_t kChunkSize = 256;
  // Hot records lie end to end in blocks of this many (16 chunks' worth).
  static constexpr uint32_t kHotBlock = kChunkSize * 16;
  Hot& HotOf(uint32_t index) const;
  float& ElapsedOf(uint32_t index) const;
  void SetterFailed(uint32_t index, const std::exception* e);
  struct Chunk;
  struct Slot;
  enum class Kind : uint8_t;
  enum class Phase : uint8_t;

  Tween FloatWith(Object& target, std::function<float()> get, FloatSink sink, float to,
                  float duration);
  TweenId Create(Kind kind, Object* target, void* iface, const glm::vec4& to, float duration);
  // Null slot (no chunk) when `id` is not a record in use.
  Slot Lookup(TweenId id);
  Slot At(uint32_t index);
  uint32_t Allocate();
  void Release(uint32_t index);
  void Compact();
  void StepTween(uint32_t index, float dt);
  void StepSequence(uint32_t index, float dt);
  void Capture(uint32_t index);
  void Apply(uint32_t index, float t, bool atGoal);
  void End(uint32_t index, Phase phase);
  void Finish(uint32_t index);
  void KillRecord(uint32_t index, bool complete);
  void CompleteTween(uint32_t index);
  void ReportError(uint32_t index, const char* what, const std::exception* e);

  bool IsLive(TweenId id);
  bool IsComplete(TweenId id);
  void SetOnComplete(TweenId id, std::function<void()> handler);
  void SetEase(TweenId id, Ease ease);
  void SetSnap(TweenId id, bool snap);
  float Elapsed(TweenId id);
  float Duration(TweenId id);
  void KillId(TweenId id, bool complete);
  void Insert(TweenId sequence, float atTime, TweenId tween);

  Runtime& runtime_;
  std::vector<std::unique_ptr<Chunk>> chunks_;  // stable while handlers add tweens
  std::vector<Hot*> hotBlocks_;                 // what a step walks, owned here
  uint32_t recordCount_ = 0;
  bool ended_ = false;           // some listed tween ended or joined a sequence: Compact has work
  std::vector<TweenId> active_;  // top-level tweens and sequences, in creation order
  std::vector<uint32_t> freeRing_;  // ended records, reused oldest first
  size_t freeHead_ = 0;
  size_t freeCount_ = 0;
  size_t liveCount_ = 0;
  int depth_ = 0;  // inside Step or a kill
  // Tweens made during frame `bornFrame_` sit in active_ from `bornFrom_`.
  uint64_t bornFrame_ = 0;
  size_t bornFrom_ = 0;
  Ease defaultEase_ = Ease::OutQuad;
  // Object::Deaths() when every listed tween's target was last seen alive.
  uint64_t targetsSeenAt_ = ~uint64_t{0};
};

}  // namespace engine

#include "engine/tween/TweenManagerInline.h"
