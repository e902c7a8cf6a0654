#pragma once
// What storing values sees: the registry, the scene being built, and the
// references to resolve once every object and component exists.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class TypeRegistry;
class Scene;
class FieldError;

struct ApplyContext {
  ApplyContext(const TypeRegistry& reg, Scene* s, std::string pre = {}, std::string f = {})
      : registry(reg), scene(s), prefix(std::move(pre)), field(std::move(f)) {}

  const TypeRegistry& registry;
  // Null in data assets.
  Scene* scene = nullptr;
  // Where the value being applied sits, for messages: `prefix` like
  // `Main.json: Canvas/Panel: component Image: `, `field` its name.
  std::string prefix;
  std::string field;

  void Defer(std::function<void()> fn);
  // Runs the deferred stores in order; a failure throws AssetError.
  void RunDeferred();
  // `<prefix>field "<field><where>": <what>`.
  static std::string Message(const std::string& prefix, const std::string& field,
                             const FieldError& e);

 private:
  // Where each store was asked for, kept side by side in `where_` rather
  // than as two strings of its own: a scene defers one per reference.
  struct Pending {
    size_t at, prefixSize, fieldSize;
    std::function<void()> fn;
  };
  std::vector<Pending> deferred_;
  std::string where_;
};

}  // namespace engine
