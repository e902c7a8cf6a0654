#pragma once
// The real loop in the browser: the browser calls one turn of the runtime per
// animation frame (nothing may block there). When nothing moves the loop
// rests, and an input event, a wake or a slow timer tick starts it again, so a
// still screen costs next to nothing.
namespace engine {

class Runtime;
class SdlBackend;

class BrowserLoop {
 public:
  // Hands the frames to the browser and does not return to the caller.
  static void Run(Runtime& runtime, SdlBackend& backend);
};

}  // namespace engine
