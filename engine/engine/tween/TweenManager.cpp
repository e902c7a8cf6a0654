#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
constexpr uint32_t kChunkSize = 256;
constexpr uint32_t kNone = TweenId::kNone;
// Same tolerance as timed waits, so 3 frames of 0.1 s end a 0.3 s tween.
constexpr float kEpsilon = 1e-6f;

// Global, so a handle never matches a record of another runtime's pool.
std::atomic<uint32_t> g_generation{0};
uint32_t NextGeneration() {
  uint32_t g;
  do g = ++g_generation;
  while (g == 0);
  return g;
}

float ShortestTurn(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d > 180.f)
    d -= 360.f;
  else if (d <= -180.f)
    d += 360.f;
  return d;
}

template <class I>
Object* AsObject(I& target) {
  Object* o = dynamic_cast<Object*>(&target);
  if (!o) Log::Error("Tween not started: its target is not an engine object");
  return o;
}
}  // namespace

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

enum class TweenManager::Phase : uint8_t { Free, Waiting, Running, Complete, Killed };

struct TweenManager::Record {
  uint32_t generation = 0;
  Phase phase = Phase::Free;
  Kind kind = Kind::Float;
  Ease ease = Ease::OutQuad;
  RotateMode rotate = RotateMode::Fast;
  bool snap = false;
  bool completed = false;   // how its last use ended, kept until reuse
  uint32_t parent = kNone;  // the sequence holding it
  float duration = 0.f;
  float elapsed = 0.f;
  float startAt = 0.f;    // within its sequence
  void* iface = nullptr;  // the typed target, by kind
  Object* target = nullptr;
  std::shared_ptr<ObjectControl> control;  // keeps the alive flag readable after death
  glm::vec4 from{0.f};
  glm::vec4 to{0.f};
  std::function<void(float)> set;
  std::function<float()> get;
  std::function<void()> onComplete;
  std::vector<uint32_t> children;  // of a sequence, by start time

  bool IsLive() const { return phase == Phase::Waiting || phase == Phase::Running; }
};

TweenManager::TweenManager(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddStage(FrameStage::Tweens, [this] { Step(runtime_.DeltaTime()); });
}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
  Runtime* rt = Runtime::Current();
  return rt ? &rt->Service<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Find() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->FindService<TweenManager>() : nullptr;
}

// ---- pool ----

TweenManager::Record& TweenManager::At(uint32_t index) {
  return chunks_[index / kChunkSize][index % kChunkSize];
}

TweenManager::Record* TweenManager::Lookup(TweenId id) {
  if (id.index >= recordCount_) return nullptr;
  Record& r = At(id.index);
  return (r.generation == id.generation && r.phase != Phase::Free) ? &r : nullptr;
}

uint32_t TweenManager::Allocate() {
  if (freeCount_ == 0) {
    chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
    const uint32_t base = recordCount_;
    recordCount_ += kChunkSize;
    freeRing_.assign(recordCount_, 0);
    for (uint32_t i = 0; i < kChunkSize; ++i) freeRing_[i] = base + i;
    freeHead_ = 0;
    freeCount_ = kChunkSize;
  }
  const uint32_t index = freeRing_[freeHead_];
  freeHead_ = (freeHead_ + 1) % freeRing_.size();
  --freeCount_;
  return index;
}

void TweenManager::Release(uint32_t index) {
  Record& r = At(index);
  for (uint32_t child : r.children) Release(child);
  r.children.clear();
  r.completed = r.phase == Phase::Complete;
  r.phase = Phase::Free;
  r.target = nullptr;
  r.iface = nullptr;
  r.control.reset();
  r.set = nullptr;
  r.get = nullptr;
  r.onComplete = nullptr;
  freeRing_[(freeHead_ + freeCount_) % freeRing_.size()] = index;
  ++freeCount_;
}

void TweenManager::Compact() {
  size_t j = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const TweenId id = active_[i];
    Record& r = At(id.index);
    if (r.generation != id.generation || r.phase == Phase::Free) continue;
    if (r.parent != kNone) continue;  // now stepped and released by its sequence
    if (r.IsLive()) {
      active_[j++] = id;
      continue;
    }
    Release(id.index);
  }
  active_.resize(j);
}

// ---- creation ----

TweenId TweenManager::Create(Kind kind, Object* target, void* iface, const glm::vec4& to,
                             float duration) {
  if (kind != Kind::Sequence && (!target || !target->IsAlive())) {
    if (target) Log::Warning("Tween not started: its target is destroyed");
    return {};
  }
  const uint32_t index = Allocate();
  Record& r = At(index);
  r.generation = NextGeneration();
  r.phase = Phase::Waiting;
  r.kind = kind;
  r.ease = defaultEase_;
  r.rotate = RotateMode::Fast;
  r.snap = false;
  r.parent = kNone;
  r.duration = duration > 0.f ? duration : 0.f;  // negative and NaN jump
  r.elapsed = 0.f;
  r.startAt = 0.f;
  r.iface = iface;
  r.target = target;
  if (target) r.control = target->Control();
  r.from = glm::vec4(0.f);
  r.to = to;
  active_.push_back({index, r.generation});
  ++liveCount_;
  return {index, r.generation};
}

Tween TweenManager::Move(Transform& target, const glm::vec3& world, float duration, bool snap) {
  TweenId id = Create(Kind::Position, &target, &target, glm::vec4(world, 0.f), duration);
  if (Record* r = Lookup(id)) r->snap = snap;
  return Tween(id);
}

Tween TweenManager::LocalMove(Transform& target, const glm::vec3& local, float duration,
                              bool snap) {
  TweenId id = Create(Kind::LocalPosition, &target, &target, glm::vec4(local, 0.f), duration);
  if (Record* r = Lookup(id)) r->snap = snap;
  return Tween(id);
}

Tween TweenManager::Scale(Transform& target, const glm::vec3& scale, float duration) {
  return Tween(Create(Kind::LocalScale, &target, &target, glm::vec4(scale, 0.f), duration));
}

Tween TweenManager::Rotate(Transform& target, const glm::vec3& euler, float duration,
                           RotateMode mode) {
  TweenId id = Create(Kind::Rotation, &target, &target, glm::vec4(euler, 0.f), duration);
  if (Record* r = Lookup(id)) r->rotate = mode;
  return Tween(id);
}

Tween TweenManager::Size(ISizeDeltaTarget& target, const glm::vec2& size, float duration) {
  Object* o = AsObject(target);
  if (!o) return {};
  return Tween(Create(Kind::SizeDelta, o, &target, glm::vec4(size, 0.f, 0.f), duration));
}

Tween TweenManager::ColorTo(IColorTarget& target, const engine::Color& color, float duration) {
  Object* o = AsObject(target);
  if (!o) return {};
  return Tween(
      Create(Kind::Color, o, &target, glm::vec4(color.r, color.g, color.b, color.a), duration));
}

Tween TweenManager::Fade(IColorTarget& target, float alpha, float duration) {
  Object* o = AsObject(target);
  if (!o) return {};
  return Tween(Create(Kind::ColorAlpha, o, &target, glm::vec4(alpha, 0.f, 0.f, 0.f), duration));
}

Tween TweenManager::Fade(IAlphaTarget& target, float alpha, float duration) {
  Object* o = AsObject(target);
  if (!o) return {};
  return Tween(Create(Kind::Alpha, o, &target, glm::vec4(alpha, 0.f, 0.f, 0.f), duration));
}

Tween TweenManager::Float(Object& target, std::function<float()> get,
                          std::function<void(float)> set, float to, float duration) {
  if (!set) {
    Log::Error("Tween not started: a float tween needs a setter");
    return {};
  }
  TweenId id = Create(Kind::Float, &target, nullptr, glm::vec4(to, 0.f, 0.f, 0.f), duration);
  if (Record* r = Lookup(id)) {
    r->get = std::move(get);
    r->set = std::move(set);
  }
  return Tween(id);
}

engine::Sequence TweenManager::NewSequence() {
  return engine::Sequence(Create(Kind::Sequence, nullptr, nullptr, glm::vec4(0.f), 0.f));
}

// ---- stepping ----

void TweenManager::Step(float dt) {
  if (depth_ > 0) return;  // from inside a handler: the running step covers it
  if (!(dt > 0.f)) dt = 0.f;
  ++depth_;
  // Tweens made by handlers during this step land past `n` and start next step.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    const TweenId id = active_[i];
    Record& r = At(id.index);
    if (r.generation != id.generation || r.parent != kNone || !r.IsLive()) continue;
    if (r.kind == Kind::Sequence)
      StepSequence(id.index, dt);
    else
      StepTween(id.index, dt);
  }
  --depth_;
  Compact();
  // Live tweens need the next frame even when this one's drawing cleared the
  // redraw request; a sequence waiting for its next tween changes nothing yet
  // must keep the clock running too.
  if (liveCount_ > 0) {
    runtime_.RequestRedraw();
    runtime_.RequestFrame();
  }
}

void TweenManager::StepTween(uint32_t index, float dt) {
  Record& r = At(index);
  if (!r.control || !r.control->alive) {
    End(r, Phase::Killed);  // target gone: end quietly
    return;
  }
  bool done = false;
  try {
    if (r.phase == Phase::Waiting) {
      r.phase = Phase::Running;
      Capture(r);
      if (r.phase != Phase::Running) return;
      if (!r.control->alive) {
        End(r, Phase::Killed);
        return;
      }
    }
    r.elapsed += dt;
    done = r.elapsed + kEpsilon >= r.duration;
    if (done) r.elapsed = r.duration;
    Apply(r, done ? 1.f : r.elapsed / r.duration, done);
  } catch (const std::exception& e) {
    ReportError(r, "stepping", &e);
    End(r, Phase::Killed);
    return;
  } catch (...) {
    ReportError(r, "stepping", nullptr);
    End(r, Phase::Killed);
    return;
  }
  if (done && r.phase == Phase::Running) Finish(index);
}

void TweenManager::StepSequence(uint32_t index, float dt) {
  Record& s = At(index);
  s.phase = Phase::Running;
  s.elapsed += dt;
  bool pending = false;
  for (size_t k = 0; k < s.children.size(); ++k) {
    const uint32_t ci = s.children[k];
    Record& c = At(ci);
    if (!c.IsLive()) continue;
    if (s.elapsed + kEpsilon < c.startAt) {
      pending = true;
      continue;
    }
    // Only the part of this frame after the child's start counts for it.
    const float local = std::max(0.f, s.elapsed - c.startAt);
    StepTween(ci, std::max(0.f, local - c.elapsed));
    if (s.phase != Phase::Running) return;  // killed by a handler
    if (c.IsLive()) pending = true;
  }
  if (!pending && s.elapsed + kEpsilon >= s.duration) {
    s.elapsed = s.duration;
    Finish(index);
  }
}

void TweenManager::Capture(Record& r) {
  switch (r.kind) {
    case Kind::Position:
      r.from = glm::vec4(static_cast<Transform*>(r.iface)->Position(), 0.f);
      break;
    case Kind::LocalPosition:
      r.from = glm::vec4(static_cast<Transform*>(r.iface)->LocalPosition(), 0.f);
      break;
    case Kind::LocalScale:
      r.from = glm::vec4(static_cast<Transform*>(r.iface)->LocalScale(), 0.f);
      break;
    case Kind::Rotation:
      r.from = glm::vec4(static_cast<Transform*>(r.iface)->LocalEulerAngles(), 0.f);
      break;
    case Kind::SizeDelta:
      r.from = glm::vec4(static_cast<ISizeDeltaTarget*>(r.iface)->GetSizeDelta(), 0.f, 0.f);
      break;
    case Kind::Color: {
      const engine::Color c = static_cast<IColorTarget*>(r.iface)->GetColor();
      r.from = glm::vec4(c.r, c.g, c.b, c.a);
      break;
    }
    case Kind::Alpha:
      r.from.x = static_cast<IAlphaTarget*>(r.iface)->GetAlpha();
      break;
    case Kind::ColorAlpha:
      r.from.x = static_cast<IColorTarget*>(r.iface)->GetColor().a;
      break;
    case Kind::Float:
      r.from.x = r.get ? r.get() : 0.f;
      break;
    case Kind::Sequence:
      break;
  }
}

void TweenManager::Apply(Record& r, float t, bool atGoal) {
  glm::vec4 v = r.to;
  if (!atGoal) {
    const float e = EaseValue(r.ease, t);
    if (r.kind == Kind::Rotation && r.rotate == RotateMode::Fast) {
      const glm::vec4 turn(ShortestTurn(r.to.x - r.from.x), ShortestTurn(r.to.y - r.from.y),
                           ShortestTurn(r.to.z - r.from.z), 0.f);
      v = r.from + turn * e;
    } else {
      v = r.from + (r.to - r.from) * e;
    }
  }
  if (r.snap) v = glm::round(v);
  switch (r.kind) {
    case Kind::Position:
      static_cast<Transform*>(r.iface)->SetPosition(glm::vec3(v));
      break;
    case Kind::LocalPosition:
      static_cast<Transform*>(r.iface)->SetLocalPosition(glm::vec3(v));
      break;
    case Kind::LocalScale:
      static_cast<Transform*>(r.iface)->SetLocalScale(glm::vec3(v));
      break;
    case Kind::Rotation:
      static_cast<Transform*>(r.iface)->SetLocalEulerAngles(glm::vec3(v));
      break;
    case Kind::SizeDelta:
      static_cast<ISizeDeltaTarget*>(r.iface)->SetSizeDelta(glm::vec2(v));
      break;
    case Kind::Color:
      static_cast<IColorTarget*>(r.iface)->SetColor(engine::Color(v.x, v.y, v.z, v.w));
      break;
    case Kind::Alpha:
      static_cast<IAlphaTarget*>(r.iface)->SetAlpha(v.x);
      break;
    case Kind::ColorAlpha: {
      auto* target = static_cast<IColorTarget*>(r.iface);
      target->SetColor(target->GetColor().WithAlpha(v.x));
      break;
    }
    case Kind::Float:
      r.set(v.x);
      break;
    case Kind::Sequence:
      return;
  }
  runtime_.RequestRedraw();
}

void TweenManager::End(Record& r, Phase phase) {
  if (r.IsLive() && r.parent == kNone) --liveCount_;
  r.phase = phase;
}

void TweenManager::Finish(uint32_t index) {
  Record& r = At(index);
  End(r, Phase::Complete);
  // Records are released only between steps, so `r` outlives the handler.
  std::function<void()> handler = std::move(r.onComplete);
  r.onComplete = nullptr;
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& e) {
    ReportError(r, "the completion handler", &e);
  } catch (...) {
    ReportError(r, "the completion handler", nullptr);
  }
}

void TweenManager::ReportError(const Record& r, const char* what, const std::exception* e) {
  std::string subject;
  if (r.kind == Kind::Sequence) {
    subject = "a sequence";
  } else if (r.control && r.control->alive && r.target) {
    if (auto* c = dynamic_cast<Component*>(r.target))
      subject = "a tween of " + c->TypeName() + " on '" + c->Name() + "'";
    else if (auto* o = dynamic_cast<SceneObject*>(r.target))
      subject = "a tween of '" + o->Name() + "'";
    else
      subject = "a tween of object " + std::to_string(r.target->InstanceId());
  } else {
    subject = "a tween of a destroyed object";
  }
  Log::Error(std::string("Exception in ") + what + " of " + subject + ": " +
             (e ? e->what() : "unknown exception"));
}

// ---- killing ----

void TweenManager::CompleteTween(uint32_t index) {
  Record& r = At(index);
  if (!r.IsLive()) return;
  if (!r.control || !r.control->alive) {
    End(r, Phase::Killed);
    return;
  }
  try {
    r.elapsed = r.duration;
    Apply(r, 1.f, true);
  } catch (const std::exception& e) {
    ReportError(r, "completing", &e);
    End(r, Phase::Killed);
    return;
  } catch (...) {
    ReportError(r, "completing", nullptr);
    End(r, Phase::Killed);
    return;
  }
  if (r.IsLive()) Finish(index);
}

void TweenManager::KillRecord(uint32_t index, bool complete) {
  Record& r = At(index);
  if (!r.IsLive()) return;
  if (r.kind != Kind::Sequence) {
    if (complete)
      CompleteTween(index);
    else
      End(r, Phase::Killed);
    return;
  }
  if (!complete) {
    for (uint32_t ci : r.children) {
      Record& c = At(ci);
      if (c.IsLive()) End(c, Phase::Killed);
    }
    End(r, Phase::Killed);
    return;
  }
  // Complete in the order they would have ended, so the last goal wins.
  std::vector<uint32_t> order = r.children;
  std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    Record& x = At(a);
    Record& y = At(b);
    return x.startAt + x.duration < y.startAt + y.duration;
  });
  for (uint32_t ci : order) CompleteTween(ci);
  if (r.IsLive()) {
    r.elapsed = r.duration;
    Finish(index);
  }
}

void TweenManager::Kill(const Object& target, bool complete) {
  const auto& control = target.Control();
  ++depth_;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    const TweenId id = active_[i];
    Record& r = At(id.index);
    if (r.generation != id.generation || r.parent != kNone || !r.IsLive()) continue;
    bool match = false;
    if (r.kind == Kind::Sequence) {
      for (uint32_t ci : r.children) match = match || At(ci).control == control;
    } else {
      match = r.control == control;
    }
    if (match) KillRecord(id.index, complete);
  }
  --depth_;
}

void TweenManager::KillAll(bool complete) {
  ++depth_;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    const TweenId id = active_[i];
    Record& r = At(id.index);
    if (r.generation != id.generation || r.parent != kNone || !r.IsLive()) continue;
    KillRecord(id.index, complete);
  }
  --depth_;
}

// ---- handle operations ----

bool TweenManager::IsLive(TweenId id) {
  Record* r = Lookup(id);
  return r && r->IsLive();
}

bool TweenManager::IsComplete(TweenId id) {
  if (id.index >= recordCount_) return false;
  const Record& r = At(id.index);
  if (r.generation != id.generation) return false;  // reused since
  return r.phase == Phase::Complete || (r.phase == Phase::Free && r.completed);
}

void TweenManager::SetOnComplete(TweenId id, std::function<void()> handler) {
  if (Record* r = Lookup(id); r && r->IsLive()) r->onComplete = std::move(handler);
}

void TweenManager::SetEase(TweenId id, Ease ease) {
  if (Record* r = Lookup(id)) r->ease = ease;
}

void TweenManager::SetSnap(TweenId id, bool snap) {
  if (Record* r = Lookup(id)) r->snap = snap;
}

float TweenManager::Elapsed(TweenId id) {
  Record* r = Lookup(id);
  return r ? r->elapsed : 0.f;
}

float TweenManager::Duration(TweenId id) {
  Record* r = Lookup(id);
  return r ? r->duration : 0.f;
}

void TweenManager::KillId(TweenId id, bool complete) {
  if (!IsLive(id)) return;
  ++depth_;
  KillRecord(id.index, complete);
  --depth_;
}

void TweenManager::Insert(TweenId sequence, float atTime, TweenId tween) {
  Record* s = Lookup(sequence);
  if (!s || s->kind != Kind::Sequence || s->phase != Phase::Waiting) {
    Log::Warning("Sequence::Insert ignored: the sequence has started or ended");
    return;
  }
  Record* t = Lookup(tween);
  if (!t || t->kind == Kind::Sequence || t->phase != Phase::Waiting || t->parent != kNone) {
    Log::Warning("Sequence::Insert ignored: the tween has started, ended or is already placed");
    return;
  }
  t->parent = sequence.index;
  t->startAt = atTime > 0.f ? atTime : 0.f;
  --liveCount_;  // from now on it counts through its sequence
  auto pos = std::upper_bound(s->children.begin(), s->children.end(), t->startAt,
                              [this](float at, uint32_t ci) { return at < At(ci).startAt; });
  s->children.insert(pos, tween.index);
  s->duration = std::max(s->duration, t->startAt + t->duration);
}

}  // namespace engine
