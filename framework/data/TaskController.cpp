#include "data/TaskController.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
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

namespace {
std::atomic<uint64_t> g_controllers{0};

// Keeps the thread's lane while the thread lives and hands it on when the
// thread ends (or moves to another controller).
struct LaneHold {
  std::shared_ptr<TaskLane> lane;
  void Release() {
    if (lane) lane->abandoned.store(true, std::memory_order_release);
    lane.reset();
  }
  ~LaneHold() { Release(); }
};
thread_local LaneHold t_hold;
}  // namespace

TaskController::TaskController() : id_(++g_controllers), inbox_(std::make_shared<Inbox>()) {
  inbox_->owner_ = this;
}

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
  MyLane().Push(FramesSkip, std::move(action));
  WakeLoop();
}

TaskLane& TaskController::JoinLane() {
  t_hold.Release();
  laneCache_ = LaneCache{0, nullptr};
  std::shared_ptr<TaskLane> lane;
  {
    std::lock_guard lock(lanesLock_);
    for (const auto& l : lanes_) {
      bool was = true;
      if (l->abandoned.compare_exchange_strong(was, false, std::memory_order_acquire)) {
        lane = l;
        break;
      }
    }
    if (!lane) lane = lanes_.emplace_back(std::make_shared<TaskLane>());
  }
  t_hold.lane = lane;
  laneCache_ = LaneCache{id_, lane.get()};
  return *lane;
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

size_t TaskController::TakeLanes() {
  takes_.clear();
  {
    std::lock_guard lock(lanesLock_);
    for (const auto& l : lanes_) takes_.push_back({l.get(), 0, 0, 0});
  }
  for (Take& t : takes_) t.seen = t.lane->Published();
  // A task published after its lane was looked at may have been queued
  // before one seen in a lane looked at later. A second look finds any such
  // task; what was seen from its time on waits for the next pass, so the
  // pass takes no task without every task queued before it.
  int64_t cut = INT64_MAX;
  for (Take& t : takes_)
    if (t.lane->Published() > t.seen) cut = std::min(cut, t.lane->At(t.seen).stamp);
  size_t total = 0;
  for (Take& t : takes_) {
    const uint64_t from = t.lane->Taken();
    t.count = t.seen - from;
    if (cut != INT64_MAX) {
      // A lane's times only grow: the first at or after the cut, halving.
      uint64_t lo = from, hi = t.seen;
      while (lo < hi) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (t.lane->At(mid).stamp < cut)
          lo = mid + 1;
        else
          hi = mid;
      }
      t.count = lo - from;
    }
    total += t.count;
  }
  std::erase_if(takes_, [](const Take& t) { return t.count == 0; });
  return total;
}

void TaskController::RunActions() {
  const size_t batch = TakeLanes();
  if (lstAct.empty() && batch == 0) return;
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
  const size_t earlier = lstAct.size();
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
  // Then what was queued since, merged by the time of queueing (each lane
  // is in order already), then what actions queue, each after the last.
  size_t j = 0;
  for (Take& t : takes_) t.front = t.lane->Front().stamp;
  while (!takes_.empty()) {
    // The lane with the oldest front, taken from while it stays the oldest.
    size_t cur = 0;
    for (size_t k = 1; k < takes_.size(); ++k)
      if (takes_[k].front < takes_[cur].front) cur = k;
    int64_t limit = INT64_MAX;
    for (size_t k = 0; k < takes_.size(); ++k)
      if (k != cur) limit = std::min(limit, takes_[k].front);
    Take& t = takes_[cur];
    for (;;) {
      TaskLane::Entry& e = t.lane->Front();
      const bool done = visit(e.framesSkip, e.action, [&] {
        return lstAct.size() + (batch - j - 1) + addedInPass_.size();
      });
      if (!done) lstAct.emplace_back(e.framesSkip, std::move(e.action));
      t.lane->PopFront();
      ++j;
      if (--t.count == 0) break;
      t.front = t.lane->Front().stamp;
      if (t.front > limit) break;
    }
    if (t.count == 0) takes_.erase(takes_.begin() + static_cast<std::ptrdiff_t>(cur));
  }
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
