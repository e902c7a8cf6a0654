#include "app/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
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

std::string DeclaredClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  // Cut the namespaces in front of the class, not those inside template arguments.
  size_t end = name.find('<');
  size_t colon = name.rfind("::", end == std::string::npos ? std::string::npos : end);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void ResetWhenRunEnds(engine::Runtime& runtime, std::function<void()> reset) {
  runtime.Service<SingletonRun>().Add(std::move(reset));
}

}  // namespace dino::detail
