#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
constexpr std::align_val_t kHotAlign{64};
constexpr uint32_t kNone = TweenId::kNone;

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

// A setter the record's sink cannot hold: the record's std::function.
struct HeldSetter {
  std::function<void(float)>* f;
  void operator()(float v) const { (*f)(v); }
};

template <class I>
Object* AsObject(I& target) {
  Object* o = dynamic_cast<Object*>(&target);
  if (!o) Log::Error("Tween not started: its target is not an engine object");
  return o;
}
}  // namespace

// The pool in chunks of records, the rest one array per field: a step does
// not drag what it does not read through the cache.
struct TweenManager::Chunk {
  Hot* hot = nullptr;        // kChunkSize records in a block of TweenManager::hotBlocks_
  float* elapsed = nullptr;  // their times run, in the same block
  static constexpr uint32_t kChunkSize = TweenManager::kChunkSize;
  // What a step does not read.
  glm::vec3 fromRest[kChunkSize] = {};
  glm::vec3 toRest[kChunkSize] = {};
  const ObjectControl* alive[kChunkSize] = {};  // of `control`, read once an object died
  std::function<void(float)> set[kChunkSize];   // a setter the sink cannot hold
  static_assert(sizeof(Hot) == 40 && std::is_trivially_destructible_v<Hot>);
  static_assert(offsetof(Hot, phase) == 4 && offsetof(Hot, kind) == 5 &&
                offsetof(Hot, nested) == 6 && offsetof(Hot, snap) == 7);
  uint32_t parent[kChunkSize] = {};  // the sequence holding it
  RotateMode rotate[kChunkSize] = {};
  bool completed[kChunkSize] = {};  // how its last use ended, kept until reuse
  float startAt[kChunkSize] = {};   // within its sequence
  void* iface[kChunkSize] = {};     // the typed target, by kind
  Object* target[kChunkSize] = {};
  std::shared_ptr<ObjectControl> control[kChunkSize];  // keeps `alive` readable after death
  std::function<float()> get[kChunkSize];
  std::function<void()> onComplete[kChunkSize];
  std::vector<uint32_t> children[kChunkSize];  // of a sequence, by start time
};

// One record: its chunk and its place there.
struct TweenManager::Slot {
  Chunk* c = nullptr;
  uint32_t s = 0;

  explicit operator bool() const { return c != nullptr; }
  uint32_t& generation() const { return c->hot[s].generation; }
  Phase& phase() const { return c->hot[s].phase; }
  Kind& kind() const { return c->hot[s].kind; }
  Ease& ease() const { return c->hot[s].ease; }
  bool& snap() const { return c->hot[s].snap; }
  uint32_t& parent() const { return c->parent[s]; }
  float& duration() const { return c->hot[s].duration; }
  float& elapsed() const { return c->elapsed[s]; }
  glm::vec4 from() const { return glm::vec4(c->hot[s].fromX, c->fromRest[s]); }
  glm::vec4 to() const { return glm::vec4(c->hot[s].toX, c->toRest[s]); }
  void SetFrom(const glm::vec4& v) const {
    c->hot[s].fromX = v.x;
    c->fromRest[s] = glm::vec3(v.y, v.z, v.w);
  }
  void SetTo(const glm::vec4& v) const {
    c->hot[s].toX = v.x;
    c->toRest[s] = glm::vec3(v.y, v.z, v.w);
  }
  std::function<void(float)>& set() const { return c->set[s]; }
  RotateMode& rotate() const { return c->rotate[s]; }
  bool& completed() const { return c->completed[s]; }
  float& startAt() const { return c->startAt[s]; }
  void*& iface() const { return c->iface[s]; }
  Object*& target() const { return c->target[s]; }
  std::shared_ptr<ObjectControl>& control() const { return c->control[s]; }
  std::function<float()>& get() const { return c->get[s]; }
  std::function<void()>& onComplete() const { return c->onComplete[s]; }
  std::vector<uint32_t>& children() const { return c->children[s]; }
  bool TargetAlive() const { return c->alive[s] && c->alive[s]->alive; }
  bool IsLive() const { return phase() == Phase::Waiting || phase() == Phase::Running; }
};

TweenManager::TweenManager(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddStage(FrameStage::Tweens, [this] { Step(runtime_.DeltaTime()); });
}

TweenManager::~TweenManager() {
  for (Hot* block : hotBlocks_) ::operator delete(block, kHotAlign);  // trivially destructible
}

TweenManager* TweenManager::Current() {
  Runtime* rt = Runtime::Current();
  return rt ? &rt->Service<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Find() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->FindService<TweenManager>() : nullptr;
}

// ---- pool ----

TweenManager::Slot TweenManager::At(uint32_t index) {
  return Slot{chunks_[index / kChunkSize].get(), index % kChunkSize};
}

TweenManager::Slot TweenManager::Lookup(TweenId id) {
  if (id.index >= recordCount_) return {};
  Slot r = At(id.index);
  return (r.generation() == id.generation && r.phase() != Phase::Free) ? r : Slot{};
}

uint32_t TweenManager::Allocate() {
  if (freeCount_ == 0) {
    // Hot records of successive chunks lie end to end, not between their
    // chunks' cold arrays: a step of a large pool crosses fewer pages, and the
    // hardware follows it. A block's pages are touched only as chunks come.
    static_assert(kHotBlock % kChunkSize == 0);
    if (recordCount_ % kHotBlock == 0)
      hotBlocks_.push_back(
          static_cast<Hot*>(::operator new((sizeof(Hot) + sizeof(float)) * kHotBlock, kHotAlign)));
    auto chunk = std::make_unique<Chunk>();
    chunk->hot = &HotOf(recordCount_);
    chunk->elapsed = &ElapsedOf(recordCount_);
    std::uninitialized_default_construct_n(chunk->hot, kChunkSize);
    std::uninitialized_fill_n(chunk->elapsed, kChunkSize, 0.f);
    chunks_.push_back(std::move(chunk));
    const uint32_t base = recordCount_;
    recordCount_ += kChunkSize;
    // The ring is empty, so its old contents need no copy: growing it is
    // amortised like any vector, not a rewrite of every record per chunk.
    freeRing_.resize(recordCount_);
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
  Slot r = At(index);
  for (uint32_t child : r.children()) Release(child);
  r.children().clear();
  r.completed() = r.phase() == Phase::Complete;
  r.phase() = Phase::Free;
  r.target() = nullptr;
  r.iface() = nullptr;
  r.c->alive[r.s] = nullptr;
  r.control().reset();
  r.c->hot[r.s].sink = {};
  r.set() = nullptr;
  r.get() = nullptr;
  r.onComplete() = nullptr;
  freeRing_[(freeHead_ + freeCount_) % freeRing_.size()] = index;
  ++freeCount_;
}

void TweenManager::Compact() {
  if (!ended_) return;
  ended_ = false;
  size_t j = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const TweenId id = active_[i];
    Slot r = At(id.index);
    if (r.generation() != id.generation || r.phase() == Phase::Free) continue;
    if (r.parent() != kNone) continue;  // now stepped and released by its sequence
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
  Slot r = At(index);
  r.generation() = NextGeneration();
  r.phase() = Phase::Waiting;
  r.kind() = kind;
  r.ease() = defaultEase_;
  r.rotate() = RotateMode::Fast;
  r.snap() = false;
  r.parent() = kNone;
  r.c->hot[r.s].nested = false;
  r.duration() = duration > 0.f ? duration : 0.f;  // negative and NaN jump
  r.elapsed() = 0.f;
  r.startAt() = 0.f;
  r.iface() = iface;
  r.target() = target;
  if (target) r.control() = target->Control();
  r.c->alive[r.s] = r.control().get();
  r.SetFrom(glm::vec4(0.f));
  r.SetTo(to);
  if (bornFrame_ != runtime_.FrameCount()) {
    bornFrame_ = runtime_.FrameCount();
    bornFrom_ = active_.size();
  }
  active_.push_back({index, r.generation()});
  ++liveCount_;
  return {index, r.generation()};
}

Tween TweenManager::Move(Transform& target, const glm::vec3& world, float duration, bool snap) {
  TweenId id = Create(Kind::Position, &target, &target, glm::vec4(world, 0.f), duration);
  if (Slot r = Lookup(id)) r.snap() = snap;
  return Tween(id);
}

Tween TweenManager::LocalMove(Transform& target, const glm::vec3& local, float duration,
                              bool snap) {
  TweenId id = Create(Kind::LocalPosition, &target, &target, glm::vec4(local, 0.f), duration);
  if (Slot r = Lookup(id)) r.snap() = snap;
  return Tween(id);
}

Tween TweenManager::Scale(Transform& target, const glm::vec3& scale, float duration) {
  return Tween(Create(Kind::LocalScale, &target, &target, glm::vec4(scale, 0.f), duration));
}

Tween TweenManager::Rotate(Transform& target, const glm::vec3& euler, float duration,
                           RotateMode mode) {
  TweenId id = Create(Kind::Rotation, &target, &target, glm::vec4(euler, 0.f), duration);
  if (Slot r = Lookup(id)) r.rotate() = mode;
  return Tween(id);
}

Tween TweenManager::Size(ISizeDeltaTarget& target, const glm::vec2& size, float duration) {
  Object* o = AsObject(target);
  if (!o) return {};
  return Tween(Create(Kind::SizeDelta, o, &target, glm::vec4(size, 0.f, 0.f), duration));
}

Tween TweenManager::Color(IColorTarget& target, const engine::Color& color, float duration) {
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
  if (Slot r = Lookup(id)) {
    r.get() = std::move(get);
    r.set() = std::move(set);
    // The record's own std::function, called through the sink like any setter.
    FloatSink& sink = r.c->hot[r.s].sink;
    ::new (static_cast<void*>(sink.state)) HeldSetter{&r.set()};
    sink.ops = &kSinkOps<HeldSetter>;
  }
  return Tween(id);
}

Tween TweenManager::FloatWith(Object& target, std::function<float()> get, FloatSink sink, float to,
                              float duration) {
  TweenId id = Create(Kind::Float, &target, nullptr, glm::vec4(to, 0.f, 0.f, 0.f), duration);
  if (Slot r = Lookup(id)) {
    r.get() = std::move(get);
    r.c->hot[r.s].sink = sink;
  }
  return Tween(id);
}

engine::Sequence TweenManager::Sequence() {
  return engine::Sequence(Create(Kind::Sequence, nullptr, nullptr, glm::vec4(0.f), 0.f));
}

// ---- stepping ----

void TweenManager::Step(float frameDt) {
  if (depth_ > 0) return;  // from inside a handler: the running step covers it
  if (!(frameDt > 0.f)) frameDt = 0.f;
  ++depth_;
  // Tweens made by handlers during this step land past `n` and start next step.
  const size_t n = active_.size();
  // A tween made in the frame after a rest did not live through the rest the
  // frame reports (up to a second): it takes one display frame of it.
  const size_t born = runtime_.AfterRest() && bornFrame_ == runtime_.FrameCount() ? bornFrom_ : n;
  const float bornDt = std::min(frameDt, static_cast<float>(Runtime::kFrameInterval));
  bool applied = false;  // by the inline runs, which ask for the redraw once
  StepPass pass;
  pass.n = n;
  // Each target's life flag is a line of its own somewhere in the heap. While
  // no object has died since every target was last seen alive, none is read.
  pass.deathsAtStart = Object::Deaths();
  pass.allSeen = pass.deathsAtStart == targetsSeenAt_;
  // A pool larger than the last-level cache is read from memory, in blocks
  // the hardware does not follow from one to the next: each record is asked
  // for well before it is used. Below that the asking costs more than it saves.
  pass.fetchAhead = n >= (size_t{1} << 19);
  // In two runs, older tweens then those born this frame, each at its dt.
  const size_t ends[2] = {std::min(born, n), n};
  const float dts[2] = {frameDt, bornDt};
  size_t i = 0;
  for (int run = 0; run < 2; ++run) {
    pass.dt = dts[run];
    pass.end = ends[run];
    while (i < pass.end) {
      const TweenId id = active_[i];
      Hot& h = HotOf(id.index);
      // The common case runs straight through, in runs of one kind of setter;
      // the rest, a tween's last step included, takes the general path.
      if (h.RunsInline(id, ElapsedOf(id.index), pass.dt) && pass.TargetsKnownAlive()) [[likely]] {
        const size_t stop = h.sink.ops->run(*this, pass, i, h.sink.ops);
        if (stop != i) {
          applied = true;
          i = stop;
          continue;
        }
      }
      ++i;
      if (h.generation != id.generation || h.nested) continue;
      if (h.phase != Phase::Waiting && h.phase != Phase::Running) continue;
      if (h.kind == Kind::Sequence)
        StepSequence(id.index, pass.dt);
      else
        StepTween(id.index, pass.dt);
    }
  }
  --depth_;
  // Every listed target was looked at (or none had to be), and none died meanwhile.
  if (Object::Deaths() == pass.deathsAtStart) targetsSeenAt_ = pass.deathsAtStart;
  if (applied) runtime_.RequestRedraw();
  Compact();
  // Live tweens need the next frame even when this one's drawing cleared the
  // redraw request; a sequence waiting for its next tween changes nothing yet
  // must keep the clock running too.
  if (liveCount_ > 0) {
    runtime_.RequestRedraw();
    runtime_.RequestFrame();
  }
}

void TweenManager::SetterFailed(uint32_t index, const std::exception* e) {
  ReportError(index, "stepping", e);
  End(index, Phase::Killed);
}

void TweenManager::StepTween(uint32_t index, float dt) {
  Slot r = At(index);
  if (!r.TargetAlive()) {
    End(index, Phase::Killed);  // target gone: end quietly
    return;
  }
  bool done = false;
  try {
    if (r.phase() == Phase::Waiting) {
      r.phase() = Phase::Running;
      Capture(index);
      if (r.phase() != Phase::Running) return;
      if (!r.TargetAlive()) {
        End(index, Phase::Killed);
        return;
      }
    }
    r.elapsed() += dt;
    done = r.elapsed() + Hot::kEpsilon >= r.duration();
    if (done) r.elapsed() = r.duration();
    Apply(index, done ? 1.f : r.elapsed() / r.duration(), done);
  } catch (const std::exception& e) {
    ReportError(index, "stepping", &e);
    End(index, Phase::Killed);
    return;
  } catch (...) {
    ReportError(index, "stepping", nullptr);
    End(index, Phase::Killed);
    return;
  }
  if (done && r.phase() == Phase::Running) Finish(index);
}

void TweenManager::StepSequence(uint32_t index, float dt) {
  Slot s = At(index);
  s.phase() = Phase::Running;
  s.elapsed() += dt;
  bool pending = false;
  for (size_t k = 0; k < s.children().size(); ++k) {
    const uint32_t ci = s.children()[k];
    Slot c = At(ci);
    if (!c.IsLive()) continue;
    if (s.elapsed() + Hot::kEpsilon < c.startAt()) {
      pending = true;
      continue;
    }
    // Only the part of this frame after the child's start counts for it.
    const float local = std::max(0.f, s.elapsed() - c.startAt());
    StepTween(ci, std::max(0.f, local - c.elapsed()));
    if (s.phase() != Phase::Running) return;  // killed by a handler
    if (c.IsLive()) pending = true;
  }
  if (!pending && s.elapsed() + Hot::kEpsilon >= s.duration()) {
    s.elapsed() = s.duration();
    Finish(index);
  }
}

void TweenManager::Capture(uint32_t index) {
  Slot r = At(index);
  void* iface = r.iface();
  glm::vec4 from = r.from();
  switch (r.kind()) {
    case Kind::Position:
      from = glm::vec4(static_cast<Transform*>(iface)->Position(), 0.f);
      break;
    case Kind::LocalPosition:
      from = glm::vec4(static_cast<Transform*>(iface)->LocalPosition(), 0.f);
      break;
    case Kind::LocalScale:
      from = glm::vec4(static_cast<Transform*>(iface)->LocalScale(), 0.f);
      break;
    case Kind::Rotation:
      from = glm::vec4(static_cast<Transform*>(iface)->LocalEulerAngles(), 0.f);
      break;
    case Kind::SizeDelta:
      from = glm::vec4(static_cast<ISizeDeltaTarget*>(iface)->GetSizeDelta(), 0.f, 0.f);
      break;
    case Kind::Color: {
      const engine::Color c = static_cast<IColorTarget*>(iface)->GetColor();
      from = glm::vec4(c.r, c.g, c.b, c.a);
      break;
    }
    case Kind::Alpha:
      from.x = static_cast<IAlphaTarget*>(iface)->GetAlpha();
      break;
    case Kind::ColorAlpha:
      from.x = static_cast<IColorTarget*>(iface)->GetColor().a;
      break;
    case Kind::Float: {
      const float x = r.get() ? r.get()() : 0.f;
      from.x = x;
      break;
    }
    case Kind::Sequence:
      return;
  }
  r.SetFrom(from);  // after the getter, which may have added tweens; chunks stay put
}

void TweenManager::Apply(uint32_t index, float t, bool atGoal) {
  Slot r = At(index);
  const glm::vec4 from = r.from(), to = r.to();
  glm::vec4 v = to;
  if (!atGoal) {
    const float e = EaseValue(r.ease(), t);
    if (r.kind() == Kind::Rotation && r.rotate() == RotateMode::Fast) {
      const glm::vec4 turn(ShortestTurn(to.x - from.x), ShortestTurn(to.y - from.y),
                           ShortestTurn(to.z - from.z), 0.f);
      v = from + turn * e;
    } else {
      v = from + (to - from) * e;
    }
  }
  if (r.snap()) v = glm::round(v);
  void* iface = r.iface();
  switch (r.kind()) {
    case Kind::Position:
      static_cast<Transform*>(iface)->SetPosition(glm::vec3(v));
      break;
    case Kind::LocalPosition:
      static_cast<Transform*>(iface)->SetLocalPosition(glm::vec3(v));
      break;
    case Kind::LocalScale:
      static_cast<Transform*>(iface)->SetLocalScale(glm::vec3(v));
      break;
    case Kind::Rotation:
      static_cast<Transform*>(iface)->SetLocalEulerAngles(glm::vec3(v));
      break;
    case Kind::SizeDelta:
      static_cast<ISizeDeltaTarget*>(iface)->SetSizeDelta(glm::vec2(v));
      break;
    case Kind::Color:
      static_cast<IColorTarget*>(iface)->SetColor(engine::Color(v.x, v.y, v.z, v.w));
      break;
    case Kind::Alpha:
      static_cast<IAlphaTarget*>(iface)->SetAlpha(v.x);
      break;
    case Kind::ColorAlpha: {
      auto* target = static_cast<IColorTarget*>(iface);
      target->SetColor(target->GetColor().WithAlpha(v.x));
      break;
    }
    case Kind::Float: {
      FloatSink& sink = r.c->hot[r.s].sink;
      sink.ops->call(sink.state, v.x);
      break;
    }
    case Kind::Sequence:
      return;
  }
  runtime_.RequestRedraw();
}

void TweenManager::End(uint32_t index, Phase phase) {
  Slot r = At(index);
  if (r.IsLive() && r.parent() == kNone) {
    --liveCount_;
    ended_ = true;
  }
  r.phase() = phase;
}

void TweenManager::Finish(uint32_t index) {
  End(index, Phase::Complete);
  // Records are released only between steps, so the slot outlives the handler.
  Slot r = At(index);
  std::function<void()> handler = std::move(r.onComplete());
  r.onComplete() = nullptr;
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& e) {
    ReportError(index, "the completion handler", &e);
  } catch (...) {
    ReportError(index, "the completion handler", nullptr);
  }
}

void TweenManager::ReportError(uint32_t index, const char* what, const std::exception* e) {
  Slot r = At(index);
  std::string subject;
  if (r.kind() == Kind::Sequence) {
    subject = "a sequence";
  } else if (r.TargetAlive() && r.target()) {
    if (auto* c = dynamic_cast<Component*>(r.target()))
      subject = "a tween of " + c->TypeName() + " on '" + c->Name() + "'";
    else if (auto* o = dynamic_cast<SceneObject*>(r.target()))
      subject = "a tween of '" + o->Name() + "'";
    else
      subject = "a tween of object " + std::to_string(r.target()->InstanceId());
  } else {
    subject = "a tween of a destroyed object";
  }
  Log::Error(std::string("Exception in ") + what + " of " + subject + ": " +
             (e ? e->what() : "unknown exception"));
}

// ---- killing ----

void TweenManager::CompleteTween(uint32_t index) {
  Slot r = At(index);
  if (!r.IsLive()) return;
  if (!r.TargetAlive()) {
    End(index, Phase::Killed);
    return;
  }
  try {
    r.elapsed() = r.duration();
    Apply(index, 1.f, true);
  } catch (const std::exception& e) {
    ReportError(index, "completing", &e);
    End(index, Phase::Killed);
    return;
  } catch (...) {
    ReportError(index, "completing", nullptr);
    End(index, Phase::Killed);
    return;
  }
  if (r.IsLive()) Finish(index);
}

void TweenManager::KillRecord(uint32_t index, bool complete) {
  Slot r = At(index);
  if (!r.IsLive()) return;
  if (r.kind() != Kind::Sequence) {
    if (complete)
      CompleteTween(index);
    else
      End(index, Phase::Killed);
    return;
  }
  if (!complete) {
    for (uint32_t ci : r.children())
      if (At(ci).IsLive()) End(ci, Phase::Killed);
    End(index, Phase::Killed);
    return;
  }
  // Complete in the order they would have ended, so the last goal wins.
  std::vector<uint32_t> order = r.children();
  std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    Slot x = At(a);
    Slot y = At(b);
    return x.startAt() + x.duration() < y.startAt() + y.duration();
  });
  for (uint32_t ci : order) CompleteTween(ci);
  if (r.IsLive()) {
    r.elapsed() = r.duration();
    Finish(index);
  }
}

void TweenManager::Kill(const Object& target, bool complete) {
  const auto& control = target.Control();
  ++depth_;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    const TweenId id = active_[i];
    Slot r = At(id.index);
    if (r.generation() != id.generation || r.parent() != kNone || !r.IsLive()) continue;
    bool match = false;
    if (r.kind() == Kind::Sequence) {
      for (uint32_t ci : r.children()) match = match || At(ci).control() == control;
    } else {
      match = r.control() == control;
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
    Slot r = At(id.index);
    if (r.generation() != id.generation || r.parent() != kNone || !r.IsLive()) continue;
    KillRecord(id.index, complete);
  }
  --depth_;
}

// ---- handle operations ----

bool TweenManager::IsLive(TweenId id) {
  Slot r = Lookup(id);
  return r && r.IsLive();
}

bool TweenManager::IsComplete(TweenId id) {
  if (id.index >= recordCount_) return false;
  Slot r = At(id.index);
  if (r.generation() != id.generation) return false;  // reused since
  return r.phase() == Phase::Complete || (r.phase() == Phase::Free && r.completed());
}

void TweenManager::SetOnComplete(TweenId id, std::function<void()> handler) {
  if (Slot r = Lookup(id); r && r.IsLive()) r.onComplete() = std::move(handler);
}

void TweenManager::SetEase(TweenId id, Ease ease) {
  if (Slot r = Lookup(id)) r.ease() = ease;
}

void TweenManager::SetSnap(TweenId id, bool snap) {
  if (Slot r = Lookup(id)) r.snap() = snap;
}

float TweenManager::Elapsed(TweenId id) {
  Slot r = Lookup(id);
  return r ? r.elapsed() : 0.f;
}

float TweenManager::Duration(TweenId id) {
  Slot r = Lookup(id);
  return r ? r.duration() : 0.f;
}

void TweenManager::KillId(TweenId id, bool complete) {
  if (!IsLive(id)) return;
  ++depth_;
  KillRecord(id.index, complete);
  --depth_;
}

void TweenManager::Insert(TweenId sequence, float atTime, TweenId tween) {
  Slot s = Lookup(sequence);
  if (!s || s.kind() != Kind::Sequence || s.phase() != Phase::Waiting) {
    Log::Warning("Sequence::Insert ignored: the sequence has started or ended");
    return;
  }
  Slot t = Lookup(tween);
  if (!t || t.kind() == Kind::Sequence || t.phase() != Phase::Waiting || t.parent() != kNone) {
    Log::Warning("Sequence::Insert ignored: the tween has started, ended or is already placed");
    return;
  }
  t.parent() = sequence.index;
  t.c->hot[t.s].nested = true;
  t.startAt() = atTime > 0.f ? atTime : 0.f;
  --liveCount_;   // from now on it counts through its sequence
  ended_ = true;  // it leaves the top-level list
  auto pos = std::upper_bound(s.children().begin(), s.children().end(), t.startAt(),
                              [this](float at, uint32_t ci) { return at < At(ci).startAt(); });
  s.children().insert(pos, tween.index);
  s.duration() = std::max(s.duration(), t.startAt() + t.duration());
}

}  // namespace engine
