/*
 * Runs coroutines on behalf of a component. Start moves the coroutine frame from a Routine into a
 * shared RoutineState, registers it with the owner and the host, and runs it to its first
 * suspension. A wait is stored by SetWait and tested by CheckWait, and Resume continues the frame.
 * An awaited child holds a weak link to its parent, which the child's Finish resumes.
 */
#include "engine/routines/Routine.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneHost.h"
#include "engine/core/SceneObject.h"

namespace engine {

RoutineState::~RoutineState() {
  if (handle_) handle_.destroy();
}

void RoutineState::Stop() {
  if (done_) return;
  // A running frame must not be destroyed; Resume checks the flag once control is back.
  if (running_) {
    // Stopped from inside itself: the frame goes when it next suspends.
    stopRequested_ = true;
    return;
  }
  Finish();
}

// Marks the state done and clears handle_ before destroying the frame, so destructors of its
// locals that call Stop or Resume find nothing left to do.
void RoutineState::Finish() {
  if (done_) return;
  done_ = true;
  waiting_ = waitingChild_ = false;
  ready_ = nullptr;
  due_ = nullptr;
  auto h = handle_;
  handle_ = nullptr;
  auto parent = parent_.lock();
  parent_.reset();
  if (h) h.destroy();
  // A parent waiting for this one goes on, in the same frame.
  if (parent && parent->waitingChild_ && !parent->done_) {
    parent->waitingChild_ = false;
    parent->Resume();
  }
}

void RoutineState::Resume() {
  if (done_ || !handle_) return;
  // The coroutine may drop the last other reference to this state while it runs.
  auto keep = shared_from_this();
  Component* owner = owner_.Get();
  if (!owner) {
    Finish();
    return;
  }
  waiting_ = false;
  running_ = true;
  handle_.resume();
  running_ = false;
  if (stopRequested_ || (handle_ && handle_.done())) Finish();
}

void RoutineState::SetWait(std::function<bool(float)> ready, std::function<double()> due) {
  ready_ = std::move(ready);
  due_ = std::move(due);
  waiting_ = true;
  Component* owner = owner_.Get();
  waitFrame_ = owner && owner->OwnerPtr() ? owner->Owner().Host().FrameCount() : 0;
}

// A wait begun in frame 10 is first tested in frame 11. Call it once a frame: ready_ may add up
// dt.
bool RoutineState::CheckWait(float dt, uint64_t frame) {
  if (done_ || !waiting_ || waitingChild_) return false;
  if (frame <= waitFrame_) return false;  // never in the frame the wait began
  return ready_ ? ready_(dt) : true;
}

// Seconds until the next check: -1 when done or waiting for a child, 0 when no due time is known.
double RoutineState::DueIn() const {
  if (done_ || waitingChild_) return -1.0;
  if (!waiting_ || !due_) return 0.0;
  // Past due yet not resumed (the frame its wait began): the next frame.
  return std::max(due_(), 0.0);
}

void RoutineState::WaitForChild(std::shared_ptr<RoutineState> child) {
  waitingChild_ = true;
  child->parent_ = weak_from_this();
}

void Routine::promise_type::unhandled_exception() {
  Component* owner = state ? state->Owner() : nullptr;
  try {
    throw;
  } catch (const std::exception& e) {
    SceneHost::ReportException(owner, "a routine", &e);
  } catch (...) {
    SceneHost::ReportException(owner, "a routine", nullptr);
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Takes the frame over, so a second Start returns a state that is already done.
RoutineHandle Routine::Start(Component& owner) {
  auto state = std::make_shared<RoutineState>();
  if (!handle_) {
    state->done_ = true;
    return state;
  }
  state->handle_ = handle_;
  state->owner_ = Ref<Component>(&owner);
  handle_.promise().state = state.get();
  handle_ = nullptr;
  if (!owner.IsActiveAndEnabled()) {
    // Like starting on an inactive object: nothing runs.
    Log::Error("Routine not started: " + owner.TypeName() + " on '" + owner.Name() +
               "' is inactive");
    state->Finish();
    return state;
  }
  // Registered before the first Resume, so StopAllRoutines called in the first step finds it.
  owner.routines_.push_back(state);
  owner.Owner().Host().AddRoutine(state);
  state->Resume();
  return state;
}

bool Routine::Awaiter::Suspend(RoutineState* parent) {
  Component* owner = parent->Owner();
  if (!owner) return false;
  child = routine->Start(*owner);
  if (child->IsDone()) return false;  // finished at once: go on without waiting
  // Linked only after the child's first run, so a child that finishes at once does not resume a
  // parent still suspending.
  parent->WaitForChild(child);
  return true;
}

PolledWait WaitSeconds(float seconds) {
  auto elapsed = std::make_shared<double>(0.0);
  return PolledWait{[elapsed, seconds](float dt) {
                      *elapsed += dt;
                      // Three steps of 0.1f sum to just under 0.3f; the tolerance ends the wait
                      // there, not a frame later.
                      return *elapsed + 1e-6 >= seconds;
                    },
                    [elapsed, seconds] { return static_cast<double>(seconds) - *elapsed; }};
}

PolledWait NextFrame() {
  return PolledWait{[](float) { return true; }};
}

PolledWait WaitUntil(std::function<bool()> condition) {
  return PolledWait{[c = std::move(condition)](float) { return c(); }};
}

PolledWait WaitFor(std::shared_ptr<AsyncOperation> operation) {
  // A null operation counts as done.
  return PolledWait{[op = std::move(operation)](float) { return !op || op->IsDone(); }};
}

}  // namespace engine
