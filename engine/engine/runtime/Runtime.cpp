#include "engine/runtime/Runtime.h"

#include <thread>

#include <algorithm>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/Backend.h"
#include "engine/routines/Routine.h"

namespace engine {

namespace {

// Parents before children; a child already being destroyed is left to the
// call that destroys it.
void MarkSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (size_t i = 0; i < o->ChildCount(); ++i)
    if (SceneObject* ch = o->Child(i); !ch->IsDestroying()) MarkSubtree(ch, out);
}
}  // namespace

Runtime::Runtime(Backend* backend) : SceneHost(*this), backend_(backend), wakeTarget_(backend) {
  previous_ = MakeCurrent(this);
  scenes_ = std::make_unique<SceneSystem>(*this);
  screen_ = ScreenSize();
}

Runtime::~Runtime() {
  SceneHost* saved = MakeCurrent(this);
  // Destroy every scene so each component sees OnDisable and OnDestroy.
  for (Scene* s : scenes_->Loaded()) {
    for (SceneObject* r : s->Roots()) DestroyNow(r);
  }
  FlushDestruction();
  routines_.clear();
  scenes_.reset();
  graveObjects_.clear();
  graveComponents_.clear();
  // Services go last, newest first.
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  graveObjects_.clear();
  graveComponents_.clear();
  MakeCurrent(saved == this ? previous_ : saved);
}

Runtime* Runtime::Current() {
  SceneHost* host = SceneHost::Current();
  return host ? &host->GetRuntime() : nullptr;
}

glm::ivec2 Runtime::ScreenSize() const {
  return backend_ ? backend_->ScreenSize() : glm::ivec2(1920, 1080);
}

void Runtime::SetFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  onFocusChanged.Invoke(focused);
}

PointerState& Runtime::MutableExtraPointer(int id) {
  for (PointerState& p : extraPointers_)
    if (p.id == id) return p;
  PointerState& p = extraPointers_.emplace_back();
  p.id = id;
  return p;
}

bool Runtime::AnyPointerHeld() const {
  if (pointer_.held) return true;
  for (const PointerState& p : extraPointers_)
    if (p.held) return true;
  return false;
}

void Runtime::NotifyScreenSize() {
  glm::ivec2 size = ScreenSize();
  if (size == screen_) return;
  screen_ = size;
  onScreenResized.Invoke(size);
}

void Runtime::AddStage(FrameStage stage, std::function<void()> fn) {
  stages_[static_cast<int>(stage)].push_back(std::move(fn));
}

void Runtime::RunStage(FrameStage stage) {
  // Index loop: a stage may add stages.
  auto& list = stages_[static_cast<int>(stage)];
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      list[i]();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a frame stage: ") + e.what());
    }
  }
}

void Runtime::Step(float dt) {
  SceneHost* saved = MakeCurrent(this);
  deltaTime_ = dt;
  frameRequested_ = false;
  wakeAt_ = -1.0;
  ++frameCount_;
  time_ += dt;
  if (backend_) backend_->PumpEvents(*this);
  NotifyScreenSize();
  RunStage(FrameStage::PointerDispatch);
  RunFirstFrames();
  RunFrameHooks(false);
  RunRoutines();
  RunStage(FrameStage::Tweens);
  RunFrameHooks(true);
  RunStage(FrameStage::Layout);
  RunStage(FrameStage::Render);
  FlushDestruction();
  scenes_->ActivatePending();
  FlushDestruction();
  Compact();
  pointer_.pressedThisFrame = pointer_.releasedThisFrame = pointer_.movedThisFrame = false;
  std::erase_if(extraPointers_, [](const PointerState& p) { return !p.held; });
  for (PointerState& p : extraPointers_)
    p.pressedThisFrame = p.releasedThisFrame = p.movedThisFrame = false;
  keys_ = KeyState{};
  MakeCurrent(saved);
}

void Runtime::Run() {
  if (!backend_) return;
  lastTick_ = backend_->Now();
  while (!quitRequested_) Tick();
}

void Runtime::Tick() {
  if (!backend_) return;
  const double now = backend_->Now();
  if (lastTick_ < 0.0) lastTick_ = now;
  // A frame counts at most kMaxFrameTime, so a stall does not make things
  // jump; after an idle wait, the whole wait, so time adds up on a still screen.
  const double maxDt = idled_ ? kLongestRest : kMaxFrameTime;
  const float dt = static_cast<float>(std::clamp(now - lastTick_, 0.0, maxDt));
  lastTick_ = now;
  afterRest_ = idled_;
  idled_ = false;
  Step(dt);
  afterRest_ = false;
  if (quitRequested_) return;
  // Work handed over, or a change made after this frame was drawn: the next
  // frame now.
  const bool woken = wakeRequested_.exchange(false);
  if (woken || RedrawRequested()) return;
  const bool running = frameRequested_ || AnyPointerHeld();
  if (running) {
    // Frames at display rate, not as fast as the CPU goes; a display that
    // paces its presents has already spent the interval.
    const double left = kFrameInterval - (backend_->Now() - now);
    if (left > 0.0) backend_->WaitEvents(left);
  } else {
    // Nothing moves: sleep until an event, a wake, or the time something
    // asked to act at.
    const double wakeIn = WakeIn();
    backend_->WaitEvents(wakeIn < 0.0 || wakeIn > kLongestRest ? kIdleInterval : wakeIn);
    idled_ = true;
  }
  wakeRequested_.store(false);
}

void Runtime::RequestWakeIn(double seconds) {
  if (!backend_) return;
  const double at = backend_->Now() + std::max(seconds, 0.0);
  if (wakeAt_ < 0.0 || at < wakeAt_) wakeAt_ = at;
}

double Runtime::WakeIn() const {
  if (wakeAt_ < 0.0 || !backend_) return -1.0;
  return std::max(wakeAt_ - backend_->Now(), 0.0);
}

void Runtime::Wake() {
  // Many threads may post at once: read before writing, so a wake already
  // pending costs no cache-line transfer, and only the first one reaches the
  // backend.
  if (wakeRequested_.load(std::memory_order_relaxed)) return;
  if (wakeRequested_.exchange(true)) return;
  if (Backend* backend = wakeTarget_.load()) backend->Wake();
}

void Runtime::OnComponentLive(Component* c) {
  for (int h = 0; h < 2; ++h) {
    if (!c->wantsHook_[h] || c->hookSlot_[h] >= 0) continue;
    c->hookSlot_[h] = static_cast<int>(hookLists_[h].size());
    hookLists_[h].push_back(c);
  }
  if (!c->started_ && !c->queuedFirstFrame_) {
    c->queuedFirstFrame_ = true;
    c->firstFrameSlot_ = firstFrame_.size();
    firstFrame_.emplace_back(c);
    ++firstFrameQueued_;
  }
}

void Runtime::OnComponentDead(Component* c) {
  for (int h = 0; h < 2; ++h) {
    if (c->hookSlot_[h] < 0) continue;
    hookLists_[h][c->hookSlot_[h]] = nullptr;
    c->hookSlot_[h] = -1;
    hookHoles_ = true;
  }
}

void Runtime::Compact() {
  // Most frames remove nothing; rewriting every slot would cost as much as the walk.
  if (!hookHoles_) return;
  hookHoles_ = false;
  for (int h = 0; h < 2; ++h) {
    auto& list = hookLists_[h];
    size_t j = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (Component* c = list[i]) {
        c->hookSlot_[h] = static_cast<int>(j);
        list[j++] = c;
      }
    }
    list.resize(j);
  }
}

void Runtime::DropFirstFrame(Component* c) {
  // A component of a batch being run is no longer in the list; its entry
  // there goes null with it.
  if (!c->queuedFirstFrame_ || c->firstFrameSlot_ >= firstFrame_.size() ||
      firstFrame_[c->firstFrameSlot_].RawUnchecked() != c)
    return;
  c->queuedFirstFrame_ = false;
  firstFrame_[c->firstFrameSlot_] = nullptr;
  if (--firstFrameQueued_ == 0) firstFrame_.clear();
}

void Runtime::RunFirstFrames() {
  // Components made live by a first-frame moment get theirs in the same pass.
  for (int pass = 0; pass < 64 && !firstFrame_.empty(); ++pass) {
    auto batch = std::move(firstFrame_);
    firstFrame_.clear();
    firstFrameQueued_ = 0;
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      c->queuedFirstFrame_ = false;
      if (c->started_ || !c->live_) continue;  // queued again when enabled
      c->started_ = true;
      Guard(c, "OnBeforeFirstFrame", [&] { c->OnBeforeFirstFrame(); });
    }
  }
}

void Runtime::RunFrameHooks(bool after) {
  walking_ = true;
  // Components going live during the walk wait for the next frame.
  const auto& list = hookLists_[after ? 1 : 0];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->live_) continue;
    if (after)
      Guard(c, "OnAfterFrame", [&] { c->OnAfterFrame(); });
    else
      Guard(c, "OnFrame", [&] { c->OnFrame(); });
  }
  walking_ = false;
}

void Runtime::Bury(std::unique_ptr<Component> component) {
  graveComponents_.push_back(std::move(component));
}

void Runtime::AddRoutine(const std::shared_ptr<RoutineState>& r) { routines_.push_back(r); }

void Runtime::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    auto r = routines_[i];
    if (r->IsDone()) continue;
    if (!r->Owner()) {
      r->Stop();
      continue;
    }
    if (r->CheckWait(deltaTime_, frameCount_)) r->Resume();
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->IsDone(); }),
      routines_.end());
  // A timed wait rests the loop until it is due; any other wait is polled
  // each frame.
  for (const auto& r : routines_) {
    const double due = r->DueIn();
    if (due > 0.0)
      RequestWakeIn(due);
    else if (due == 0.0)
      RequestFrame();
  }
}

void Runtime::Destroy(SceneObject* object) {
  if (object && !object->destroying_) pendingObjects_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
  if (component && !component->destroying_) pendingComponents_.emplace_back(component);
}

void Runtime::DestroyImmediate(SceneObject* object) { DestroyNow(object); }
void Runtime::DestroyImmediate(Component* component) { DestroyNow(component); }

void Runtime::DestroyNow(SceneObject* object) {
  if (!object || object->destroying_ || !object->IsAlive()) return;
  std::vector<SceneObject*> subtree;
  MarkSubtree(object, subtree);
  for (auto* o : subtree) o->destroying_ = true;
  // Disable, then destroy, parents before children.
  for (auto* o : subtree) {
    o->activeInHierarchy_ = false;
    for (auto& c : o->components_) {
      if (!c->live_) continue;
      c->live_ = false;
      c->StopAllRoutines();
      OnComponentDead(c.get());
      Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (auto* o : subtree)
    for (auto& c : o->components_) {
      c->destroying_ = true;
      if (c->created_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
  for (auto* o : subtree) {
    for (auto& c : o->components_) {
      DropFirstFrame(c.get());
      c->MarkDead();
    }
    o->MarkDead();
  }
  SceneObject* parent = object->parent_;
  if (auto owned = object->Detach()) graveObjects_.push_back(std::move(owned));
  if (parent && !parent->destroying_) parent->NotifyChildrenChanged();
  RequestRedraw();
}

void Runtime::DestroyNow(Component* c) {
  if (!c || c->destroying_ || !c->IsAlive()) return;
  SceneObject* o = c->owner_;
  if (o && c == &o->GetTransform()) {
    Log::Error("A transform can't be destroyed on its own: '" + o->Name() + "'");
    return;
  }
  c->destroying_ = true;
  if (c->live_) {
    c->live_ = false;
    c->StopAllRoutines();
    OnComponentDead(c);
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->created_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  DropFirstFrame(c);
  c->MarkDead();
  if (o) {
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == c) {
        graveComponents_.push_back(std::move(*it));
        list.erase(it);
        break;
      }
  }
  RequestRedraw();
}

void Runtime::FlushDestruction() {
  for (int pass = 0; pass < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty());
       ++pass) {
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& r : comps) DestroyNow(r.Get());
    auto objs = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& r : objs) DestroyNow(r.Get());
  }
  if (!walking_) {
    graveComponents_.clear();
    graveObjects_.clear();
  }
}

void Runtime::KeepAcrossScenes(SceneObject* object) {
  if (!object || object->destroying_) return;
  // Only a root can survive on its own; a child takes its root along.
  while (object->parent_) object = object->parent_;
  Scene& keep = scenes_->Survivors();
  if (object->scene_ == &keep) return;
  auto owned = object->Detach();
  if (!owned) return;
  object->SetSceneRecursive(&keep);
  keep.roots_.push_back(std::move(owned));
}

void Runtime::ForEachActiveComponent(const std::function<bool(Component*)>& fn) const {
  std::function<bool(SceneObject*)> visit = [&](SceneObject* o) {
    if (o->destroying_ || !o->activeInHierarchy_) return true;
    for (auto& c : o->components_)
      if (!c->destroying_ && !fn(c.get())) return false;
    for (auto& ch : o->children_)
      if (!visit(ch.get())) return false;
    return true;
  };
  for (Scene* s : scenes_->Loaded())
    for (auto& r : s->roots_)
      if (!visit(r.get())) return;
}

}  // namespace engine
