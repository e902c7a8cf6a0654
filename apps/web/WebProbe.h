#pragma once
// A window into the running scenes for the browser tests: where an object is
// on the screen, whether it is active, what picture it shows. The page's
// script calls dino_probe(path) (JSON text) through the module.
namespace engine {
class Runtime;
}

namespace dino {

class WebProbe {
 public:
  // The runtime the probe reads; it must outlive every call.
  static void Attach(engine::Runtime& runtime);
};

}  // namespace dino
