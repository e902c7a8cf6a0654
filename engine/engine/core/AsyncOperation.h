#pragma once
// Anything a routine can wait for: a scene load, a download.
#include <string>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  // 0 to 1.
  virtual float Progress() const = 0;
  // Empty unless the operation failed.
  virtual std::string Error() const { return {}; }
};

}  // namespace engine
