#include "app/Singleton.h"

#include <vector>

namespace dino::detail {

namespace {
// A runtime service: destroyed with its runtime, after the scenes, so every
// quitting flag set while the scenes were torn down is cleared too.
class SingletonRun {
 public:
  explicit SingletonRun(engine::Runtime&) {}
  ~SingletonRun() {
    for (auto& reset : resets_) reset();
  }
  SingletonRun(const SingletonRun&) = delete;
  SingletonRun& operator=(const SingletonRun&) = delete;
  void Add(std::function<void()> reset) { resets_.push_back(std::move(reset)); }

 private:
  std::vector<std::function<void()>> resets_;
};
}  // namespace

void ResetWhenRunEnds(engine::Runtime& runtime, std::function<void()> reset) {
  runtime.Service<SingletonRun>().Add(std::move(reset));
}

}  // namespace dino::detail
