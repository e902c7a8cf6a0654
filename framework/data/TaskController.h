#pragma once
// Hands work between threads: any thread queues an action for the main thread,
// run in a later frame after skipping some frames; or starts one on a thread
// of its own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/Singleton.h"

namespace engine {
class Runtime;
}

namespace dino {

class TaskController : public Singleton<TaskController> {
 public:
  class TaskToRun {
   public:
    TaskToRun() = default;
    TaskToRun(int32_t frames, std::function<void()>&& action)
        : framesSkip_(frames), action_(std::move(action)) {}
    int32_t FramesSkip() const { return framesSkip_; }
    void SetFramesSkip(int32_t frames) { framesSkip_ = frames; }
    const std::function<void()>& Action() const { return action_; }
    void SetAction(std::function<void()> action) { action_ = std::move(action); }

   private:
    friend class TaskController;
    int32_t framesSkip_ = 0;
    std::function<void()> action_;
  };

  // A way back to the main thread that outlives the controller: a thread
  // that may still be running when the controller goes away (a request at
  // quit) posts here; once the controller is gone, posts are dropped.
  class Inbox {
   public:
    // Any thread. False when the controller is gone and `action` was dropped.
    bool Post(std::function<void()> action, int32_t FramesSkip = 0);

   private:
    friend class TaskController;
    std::mutex mutex_;
    TaskController* owner_ = nullptr;
  };

  TaskController();
  ~TaskController() override;

  // Main thread (reading Instance() is); the same inbox for the controller's life.
  std::shared_ptr<Inbox> MainThreadInbox() const { return inbox_; }

  // Any thread. Runs `action` on the main thread in the (FramesSkip+1)-th pass
  // from now; a count below 0 acts as 0.
  void RunOnMainThread(std::function<void()> action, int32_t FramesSkip = 0);
  // Any thread. Runs `action` once on a worker thread of its own (a kept
  // one when idle); nothing waits for it.
  void RunOnBackground(std::function<void()> action);

  // The runtime to wake is the one of the object it is on; none before that.
  void OnCreate() override;
  void OnFrame() override { RunActions(); }

 private:
  // One pass: takes in what was queued, then walks the list, actions included.
  void RunActions();
  // Moves every queued task to the end of lstAct, in the order they were queued.
  void TakeQueued();
  // Only when info lines are wanted.
  void WriteRunLine(size_t left);

  // Woken when work arrives, so an idle loop runs it at once. Read by every
  // producer after each append: a line of its own, apart from the lock's,
  // so reading it costs no transfer while other producers take the lock.
  alignas(64) std::atomic<engine::Runtime*> runtime_{nullptr};
  // Producers append under the lock and the pass takes the whole list in one
  // swap, so the order is the order of queueing, on any thread, for free.
  // The lock is held for an append or a swap only, never while an action runs.
  alignas(64) std::mutex queueLock_;
  std::vector<TaskToRun> queued_;  // guarded by queueLock_
  // Main thread only. While a pass runs, its thread queues into
  // addedInPass_ and the walk visits those tasks in the same pass, after the
  // others; lstAct does not change while an action runs, so actions run in
  // place.
  alignas(64) std::vector<TaskToRun> lstAct;
  std::vector<TaskToRun> addedInPass_;
  std::string runLine_;
  std::shared_ptr<Inbox> inbox_;
};

}  // namespace dino
