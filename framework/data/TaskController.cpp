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
  if (inPass_ == this) {
    // An action of the running pass: visited later in the same pass.
    addedInPass_.emplace_back(FramesSkip, std::move(action));
    return;
  }
  bool first;
  {
    std::lock_guard lock(queueLock_);
    first = queued_.actions.empty();
    queued_.actions.push_back(std::move(action));
    NoteSkip(FramesSkip);
  }
  if (first) WakeLoop();
}

void TaskController::WakeLoop() {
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

void TaskController::RunActions() {
  {
    std::lock_guard lock(queueLock_);
    // The batches trade buffers, and both keep their capacity.
    swap(queued_.actions, taken_.actions);
    queued_.skips.swap(taken_.skips);
  }
  if (lstAct.empty() && taken_.actions.empty()) return;
  const TaskController* outer = inPass_;  // restored after, should passes ever nest
  inPass_ = this;
  const bool lines = engine::Log::Wanted(engine::LogLevel::Info);
  // One task: a due one runs and is done, unless its action fails (then it
  // stays, due again next pass, without a line); another counts a frame off.
  // `left` is how many tasks the list holds once a done one has gone.
  auto visit = [&](int32_t& frames, std::function<void()>& action, auto left) {
    bool done = false;
    try {
      if (frames > 0) {
        --frames;
      } else {
        if (action) action();
        done = true;
        if (lines) WriteRunLine(left());
      }
    } catch (...) {
      // Dropped without a line; the walk goes on.
    }
    return done;
  };
  // The tasks of earlier passes, kept in front in order: a stable compaction,
  // equal to removing each finished task in place without the shifting.
  const size_t earlier = lstAct.size(), batch = taken_.actions.size();
  size_t kept = 0;
  for (size_t i = 0; i < earlier; ++i) {
    TaskToRun& t = lstAct[i];
    const bool done = visit(t.framesSkip_, t.action_,
                            [&] { return kept + (earlier - i - 1) + batch + addedInPass_.size(); });
    if (!done) {
      if (kept != i) lstAct[kept] = std::move(t);
      ++kept;
    }
  }
  lstAct.resize(kept);
  // Then what was queued since, then what actions queue, each after the last.
  size_t skip = 0;
  for (size_t j = 0; j < batch; ++j) {
    int32_t frames = 0;
    if (skip < taken_.skips.size() && taken_.skips[skip].first == j)
      frames = taken_.skips[skip++].second;
    std::function<void()>& action = taken_.actions[j];
    const bool done = visit(frames, action,
                            [&] { return lstAct.size() + (batch - j - 1) + addedInPass_.size(); });
    if (!done) lstAct.emplace_back(frames, std::move(action));
  }
  taken_.actions.clear();
  taken_.skips.clear();
  while (!addedInPass_.empty()) {
    visiting_.swap(addedInPass_);
    for (size_t k = 0; k < visiting_.size(); ++k) {
      TaskToRun& t = visiting_[k];
      const bool done = visit(t.framesSkip_, t.action_, [&] {
        return lstAct.size() + (visiting_.size() - k - 1) + addedInPass_.size();
      });
      if (!done) lstAct.push_back(std::move(t));
    }
    visiting_.clear();
  }
  inPass_ = outer;
  // Tasks still counting frames need frames.
  if (engine::Runtime* runtime = runtime_.load(std::memory_order_relaxed);
      !lstAct.empty() && runtime)
    runtime->RequestFrame();
}

}  // namespace dino
