#pragma once
// The one interface between the host and the machine: events, screen, clock,
// drawing and sound.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Runtime;

class Backend {
 public:
  virtual ~Backend() = default;
  // Reads pending platform events into the runtime (pointer, quit, resize).
  virtual void PumpEvents(Runtime& runtime) = 0;
  // Blocks until an event arrives, Wake is called or `timeoutSeconds` pass.
  virtual void WaitEvents(double timeoutSeconds) = 0;
  // Any thread: ends a WaitEvents in progress, or makes the next one return
  // at once.
  virtual void Wake() {}
  // Drawable size in pixels.
  virtual glm::ivec2 ScreenSize() const = 0;
  // Monotonic seconds.
  virtual double Now() const = 0;
  // False for backends without a screen to show on (headless), even where
  // they record what would be drawn.
  virtual bool HasDisplay() const { return false; }
  // What frames are drawn with; the headless backend's records the calls.
  // Null only for a backend that draws nothing at all.
  virtual class Renderer* GetRenderer() { return nullptr; }
  // Null when the backend has no sound; the runtime's audio then records silently.
  virtual class AudioDevice* GetAudio() { return nullptr; }
  // The user's languages, most wanted first, as "pt_BR" or "es"; empty when
  // the platform does not say.
  virtual std::vector<std::string> PreferredLanguages() const { return {}; }
};

}  // namespace engine
