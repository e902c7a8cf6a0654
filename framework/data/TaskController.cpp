#include "data/TaskController.h"

#include <charconv>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "data/WorkerPool.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace dino {

TaskController::TaskController() : inbox_(std::make_shared<Inbox>()) { inbox_->owner_ = this; }

void TaskController::OnCreate() { runtime_.store(GetRuntime(), std::memory_order_release); }

TaskController::~TaskController() {
  std::lock_guard lock(inbox_->mutex_);
  inbox_->owner_ = nullptr;
}

bool TaskController::Inbox::Post(std::function<void()> action, int32_t FramesSkip) {
  std::lock_guard lock(mutex_);
  if (!owner_) return false;
  owner_->RunOnMainThread(std::move(action), FramesSkip);
  return true;
}

namespace {
// The controller whose pass this thread is running, if any: a thread's own
// word, so producers share nothing with the pass to ask it.
thread_local const TaskController* t_inPass = nullptr;
}  // namespace

void TaskController::RunOnMainThread(std::function<void()> action, int32_t FramesSkip) {
  if (t_inPass == this) {
    // An action of the running pass: visited later in the same pass.
    addedInPass_.emplace_back(FramesSkip, std::move(action));
    return;
  }
  {
    std::lock_guard lock(queueLock_);
    queued_.emplace_back(FramesSkip, std::move(action));
  }
  if (engine::Runtime* runtime = runtime_.load(std::memory_order_acquire)) runtime->Wake();
}

void TaskController::RunOnBackground(std::function<void()> action) {
  auto run = [action = std::move(action)] {
    // An escaping exception would end the whole process; the action should
    // handle its own failures, so one that does not is only logged.
    try {
      if (action) action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("TaskController: background action failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("TaskController: background action failed");
    }
  };
#ifdef __EMSCRIPTEN__
  // No threads in the browser: the action runs on the main thread, between frames.
  RunOnMainThread(std::move(run), 0);
#else
  // The loop sleeps meanwhile: the hand-back's Wake ends its wait.
  WorkerPool::Shared().Run(std::move(run));
#endif
}

void TaskController::WriteRunLine(size_t left) {
  // One buffer for every line: a pass may write many thousands.
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, left);
  (void)ec;
  static constexpr std::string_view kPrefix = "RunActions ";
  if (runLine_.empty()) runLine_.assign(kPrefix);
  runLine_.resize(kPrefix.size());  // keeps the prefix: no copy per line
  runLine_.append(digits, static_cast<size_t>(end - digits));
  engine::Log::Info(runLine_);
}

void TaskController::TakeQueued() {
  std::lock_guard lock(queueLock_);
  if (queued_.empty()) return;
  if (lstAct.empty()) {
    // The common case: the lists trade buffers, and both keep their capacity.
    lstAct.swap(queued_);
    return;
  }
  lstAct.insert(lstAct.end(), std::make_move_iterator(queued_.begin()),
                std::make_move_iterator(queued_.end()));
  queued_.clear();
}

void TaskController::RunActions() {
  TakeQueued();
  if (lstAct.empty()) return;
  const TaskController* outer = t_inPass;  // restored after, should passes ever nest
  t_inPass = this;
  const bool lines = engine::Log::Wanted(engine::LogLevel::Info);
  // A stable compaction: `kept` tasks stay in front, in order. Equal to
  // removing each finished task in place, without the quadratic shifting.
  // Tasks that actions queue wait in addedInPass_ and join the end of the
  // list once the walk reaches it, so it is as if they were appended at once.
  size_t kept = 0;
  for (size_t i = 0;; ++i) {
    if (i == lstAct.size()) {
      if (addedInPass_.empty()) break;
      lstAct.insert(lstAct.end(), std::make_move_iterator(addedInPass_.begin()),
                    std::make_move_iterator(addedInPass_.end()));
      addedInPass_.clear();
    }
    TaskToRun& task = lstAct[i];
    bool keep = true;
    try {
      if (task.framesSkip_ <= 0) {
        if (task.action_) task.action_();
        keep = false;  // a failed task stays, due again in the next pass
        if (lines) WriteRunLine(kept + (lstAct.size() - i - 1) + addedInPass_.size());
      } else {
        --task.framesSkip_;
      }
    } catch (...) {
      // Dropped without a line; the walk goes on.
    }
    if (keep) {
      if (kept != i) lstAct[kept] = std::move(lstAct[i]);
      ++kept;
    }
  }
  lstAct.resize(kept);
  t_inPass = outer;
  // Tasks still counting frames need frames.
  if (engine::Runtime* runtime = runtime_.load(std::memory_order_relaxed); kept > 0 && runtime)
    runtime->RequestFrame();
}

}  // namespace dino
