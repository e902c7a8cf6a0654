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
#include "data/ReentrantLock.h"

namespace engine {
class Runtime;
}

namespace dino {

class TaskController : public Singleton<TaskController> {
 public:
  class TaskToRun {
   public:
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
  // Any thread. Runs `action` once on a new thread; nothing waits for it.
  void RunOnBackground(std::function<void()> action);

  // The runtime to wake is the one of the object it is on; none before that.
  void OnCreate() override;
  void OnFrame() override { RunActions(); }

 private:
  // One pass over the queue; the lock is held throughout, actions included.
  void RunActions();
  void WriteRunLine(size_t left);

  // Woken when work arrives, so an idle loop runs it at once.
  std::atomic<engine::Runtime*> runtime_{nullptr};
  ReentrantLock lockObject;
  std::vector<TaskToRun> lstAct;
  std::string runLine_;  // guarded by lockObject
  std::shared_ptr<Inbox> inbox_;
};

}  // namespace dino
