#include "data/TaskController.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <iterator>
#include <new>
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

void TaskController::RunOnMainThread(std::function<void()> action, int32_t FramesSkip) {
  TaskToRun task;
  task.framesSkip_ = FramesSkip;
  task.action_ = std::move(action);
  if (passThread_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    // An action of the running pass: the walk reads the size every step.
    lstAct.push_back(std::move(task));
    return;
  }
  engine::Runtime* const runtime = runtime_.load(std::memory_order_acquire);
  // A clock, not a shared counter: a counter's cache line would be what the
  // producers queue for. A task queued after another, even on another
  // thread, reads a later time.
  task.order_ = std::chrono::steady_clock::now().time_since_epoch().count();
  if (!queued_.enqueue(std::move(task))) throw std::bad_alloc();
  if (runtime) runtime->Wake();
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
  const size_t start = lstAct.size();
  lstAct.reserve(start + queued_.size_approx());
  // Again until a sweep finds nothing: a task queued before one already
  // taken, on another thread, is then taken too and keeps its place.
  while (queued_.try_dequeue_bulk(std::back_inserter(lstAct), SIZE_MAX) > 0) {
  }
  if (lstAct.size() - start < 2) return;
  // Each thread's tasks come out in order; merge those runs by queue order.
  std::vector<size_t> bounds{start};
  for (size_t i = start + 1; i < lstAct.size(); ++i)
    if (lstAct[i].order_ < lstAct[i - 1].order_) bounds.push_back(i);
  bounds.push_back(lstAct.size());
  const auto earlier = [](const TaskToRun& a, const TaskToRun& b) { return a.order_ < b.order_; };
  const auto at = [this](size_t i) { return lstAct.begin() + static_cast<std::ptrdiff_t>(i); };
  while (bounds.size() > 2) {
    std::vector<size_t> next{bounds[0]};
    size_t k = 0;
    for (; k + 2 < bounds.size(); k += 2) {
      std::inplace_merge(at(bounds[k]), at(bounds[k + 1]), at(bounds[k + 2]), earlier);
      next.push_back(bounds[k + 2]);
    }
    if (k + 1 < bounds.size()) next.push_back(bounds.back());
    bounds.swap(next);
  }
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
  // Tasks still counting frames need frames: keep an idle loop turning.
  if (engine::Runtime* runtime = runtime_.load(std::memory_order_relaxed); kept > 0 && runtime)
    runtime->Wake();
}

}  // namespace dino
