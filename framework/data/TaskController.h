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
#include <type_traits>
#include <utility>
#include <vector>

#include "app/Singleton.h"
#include "data/BlockList.h"

namespace engine {
class Runtime;
}

namespace dino {

// A callable that a function object holds in its own storage, with nothing
// allocated: a plain lambda capturing a pointer or two.
template <class F>
concept SmallAction =
    !std::is_same_v<std::decay_t<F>, std::function<void()>> &&
    std::is_trivially_copyable_v<std::decay_t<F>> && sizeof(std::decay_t<F>) <= 2 * sizeof(void*) &&
    std::is_constructible_v<std::function<void()>, F>;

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
  // The same for a small action: its function object is built in place
  // under the lock, not built outside and moved in, which costs a producer
  // more than the append does; built so, it allocates nothing, so the lock
  // is held no longer.
  template <SmallAction F>
  void RunOnMainThread(F&& action, int32_t FramesSkip = 0) {
    if (inPass_ == this) {
      RunOnMainThread(std::function<void()>(std::forward<F>(action)), FramesSkip);
      return;
    }
    bool first;
    {
      std::lock_guard lock(queueLock_);
      first = queued_.actions.empty();
      queued_.actions.emplace_back(std::forward<F>(action));
      NoteSkip(FramesSkip);
    }
    if (first) WakeLoop();
  }
  // Any thread. Runs `action` once on a worker thread of its own (a kept
  // one when idle); nothing waits for it.
  void RunOnBackground(std::function<void()> action);

  // The runtime to wake is the one of the object it is on; none before that.
  void OnCreate() override;
  void OnFrame() override { RunActions(); }

 private:
  // One pass over the list: lstAct, then what was queued since, then what
  // the pass's actions queue.
  void RunActions();
  // Only when info lines are wanted.
  void WriteRunLine(size_t left);
  // Under queueLock_, just after the action was appended: its count, if any.
  void NoteSkip(int32_t FramesSkip) {
    if (FramesSkip > 0) queued_.skips.emplace_back(queued_.actions.size() - 1, FramesSkip);
  }
  // After the first append to a batch: an idle loop runs the work at once.
  // The pass takes the batch whole, so the tasks after the first ride on its
  // wake and their producers skip the call.
  void WakeLoop();

  // The controller whose pass this thread is running, if any: a thread's own
  // word, so producers share nothing with the pass to ask it. Set at compile
  // time, so reading it calls no initialiser.
  static constinit inline thread_local const TaskController* inPass_ = nullptr;

  // Woken when work arrives, so an idle loop runs it at once. Read by the
  // producer of a batch's first task: a line of its own, apart from the
  // lock's, so reading it costs no transfer while other producers take the lock.
  alignas(64) std::atomic<engine::Runtime*> runtime_{nullptr};
  // Producers append under the lock and the pass takes the whole batch in one
  // swap, so the order is the order of queueing, on any thread, for free.
  // The lock is held for an append or a swap only, never while an action runs.
  // Most tasks skip no frames: a batch holds bare actions, with the few counts
  // beside them, so queueing a task costs what queueing an action does.
  // Actions sit in blocks: a growing batch copies nothing while producers
  // wait on the lock, and a cleared one keeps its blocks.
  struct Batch {
    BlockList<std::function<void()>> actions;
    std::vector<std::pair<size_t, int32_t>> skips;  // (place in actions, count > 0), in order
  };
  alignas(64) std::mutex queueLock_;
  Batch queued_;  // guarded by queueLock_
  // Main thread only: tasks still counting frames (or failed) after a pass;
  // the batch a pass walks; tasks queued by the pass's actions, visited in
  // the same pass after the others, and those being visited. Nothing a
  // walk reads changes while an action runs, so actions run in place.
  alignas(64) std::vector<TaskToRun> lstAct;
  Batch taken_;
  std::vector<TaskToRun> addedInPass_, visiting_;
  std::string runLine_;
  std::shared_ptr<Inbox> inbox_;
};

}  // namespace dino
