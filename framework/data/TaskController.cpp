#include "data/TaskController.h"

#include <charconv>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "data/WorkerPool.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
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

void TaskController::RunOnMainThread(std::function<void()> action, int32_t FramesSkip) {
  TaskToRun task;
  task.framesSkip_ = FramesSkip;
  task.action_ = std::move(action);
  if (passThread_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    // An action of the running pass: the walk reads the size every step.
    lstAct.push_back(std::move(task));
    return;
  }
  {
    std::lock_guard lock(queueLock_);
    queued_.push_back(std::move(task));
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
  if (!engine::Platform::HasThreads()) {
    // No threads in the browser: the action runs on the main thread, between frames.
    RunOnMainThread(std::move(run), 0);
    return;
  }
  // The loop sleeps meanwhile: the hand-back's Wake ends its wait.
  WorkerPool::Shared().Run(std::move(run));
}

void TaskController::WriteRunLine(size_t left) {
  if (!engine::Log::Wanted(engine::LogLevel::Info)) return;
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
  passThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  // A stable compaction: `kept` tasks stay in front, in order. Equal to
  // removing each finished task in place, without the quadratic shifting.
  // Actions may append, so the size is read every step and no reference
  // into the list is held while an action runs.
  size_t kept = 0;
  for (size_t i = 0; i < lstAct.size(); ++i) {
    bool keep = true;
    try {
      if (lstAct[i].framesSkip_ <= 0) {
        std::function<void()> action = std::move(lstAct[i].action_);
        try {
          if (action) action();
        } catch (...) {
          // A failed task stays, due again in the next pass.
          lstAct[i].action_ = std::move(action);
          throw;
        }
        keep = false;
        WriteRunLine(kept + (lstAct.size() - i - 1));
      } else {
        --lstAct[i].framesSkip_;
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
  passThread_.store(std::thread::id(), std::memory_order_relaxed);
  // Tasks still counting frames need frames.
  if (engine::Runtime* runtime = runtime_.load(std::memory_order_relaxed); kept > 0 && runtime)
    runtime->RequestFrame();
}

}  // namespace dino
