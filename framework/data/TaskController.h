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
#include "data/TaskLane.h"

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
  // The same for a small action: its function object is built in place in
  // the thread's lane, not built outside and moved in, which costs a
  // producer more than the append does.
  template <SmallAction F>
  void RunOnMainThread(F&& action, int32_t FramesSkip = 0) {
    if (inPass_ == this) {
      RunOnMainThread(std::function<void()>(std::forward<F>(action)), FramesSkip);
      return;
    }
    MyLane().Push(FramesSkip, std::forward<F>(action));
    WakeLoop();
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
  // After an append: an idle loop runs the work at once. A wake already
  // pending costs a read.
  void WakeLoop();
  // The calling thread's lane of this controller, made or taken over on its
  // first task.
  TaskLane& MyLane() {
    if (laneCache_.owner == id_) [[likely]]
      return *laneCache_.lane;
    return JoinLane();
  }
  TaskLane& JoinLane();
  // Picks from each lane the published tasks this pass may run; how many in all.
  size_t TakeLanes();

  // The controller whose pass this thread is running, if any: a thread's own
  // word, so producers share nothing with the pass to ask it. Set at compile
  // time, so reading it calls no initialiser.
  static constinit inline thread_local const TaskController* inPass_ = nullptr;
  // The lane this thread last queued to, and whose; a thread's own words.
  // Controllers are told apart by a number never reused, not by address.
  struct LaneCache {
    uint64_t owner;
    TaskLane* lane;
  };
  static constinit inline thread_local LaneCache laneCache_{};

  // Woken when work arrives, so an idle loop runs it at once. Read by every
  // producer: a line of its own, apart from what is written.
  alignas(64) std::atomic<engine::Runtime*> runtime_{nullptr};
  const uint64_t id_;
  // Each producer thread appends to a lane of its own, so producers share no
  // line; the pass merges the lanes by the time each task was queued, which
  // keeps the order of queueing on any thread, as one locked list would.
  // Lanes outlive their threads and are taken over by new ones.
  std::mutex lanesLock_;  // for joining and for the pass's look at the list
  std::vector<std::shared_ptr<TaskLane>> lanes_;
  // Main thread only: tasks still counting frames (or failed) after a pass;
  // the lanes a pass walks and how many of each it takes; tasks queued by
  // the pass's actions, visited in the same pass after the others, and those
  // being visited. Nothing a walk reads changes while an action runs, so
  // actions run in place.
  alignas(64) std::vector<TaskToRun> lstAct;
  struct Take {
    TaskLane* lane;
    uint64_t seen;   // published when first looked at
    uint64_t count;  // taken this pass, still to visit
    int64_t front;   // the time of the next one to visit
  };
  std::vector<Take> takes_;
  std::vector<TaskToRun> addedInPass_, visiting_;
  std::string runLine_;
  std::shared_ptr<Inbox> inbox_;
};

}  // namespace dino
