#pragma once
// What the scene graph needs from the frame loop that runs it. The runtime,
// a layer above, implements it; each scene holds its host, so objects and
// components reach their runtime through their scene.
#include <cstdint>
#include <exception>
#include <memory>

namespace engine {

class Component;
class RoutineState;
class Runtime;
class SceneObject;
class SceneSystem;

class SceneHost {
 public:
  SceneHost(const SceneHost&) = delete;
  SceneHost& operator=(const SceneHost&) = delete;

  // The host running now: the newest one, or the one stepping a frame. Kept
  // process-wide only for creating objects with no parent and for code outside
  // any scene (start-up, tests); everything in a scene asks its scene.
  static SceneHost* Current();

  Runtime& GetRuntime() const { return runtime_; }
  virtual SceneSystem& Scenes() = 0;
  // Frames run so far; routines count their waits in frames.
  virtual uint64_t FrameCount() const = 0;

  // Something on screen changed: the next frame must be drawn.
  void RequestRedraw() {
    redraw_ = true;
    ++redrawRequests_;
  }
  // Grows with every request: a cache of what is drawn, and where, is
  // current while the count it was built at is still the count.
  uint64_t RedrawRequests() const { return redrawRequests_; }
  bool RedrawRequested() const { return redraw_; }
  // Called by the renderer once a frame has been drawn.
  void ClearRedraw() { redraw_ = false; }

  // A component went live (enabled on an active object) or stopped being so.
  virtual void OnComponentLive(Component* c) = 0;
  virtual void OnComponentDead(Component* c) = 0;
  // Keeps a component taken off its object until the end of the frame, so no
  // moment returns into freed memory.
  virtual void Bury(std::unique_ptr<Component> component) = 0;
  virtual void DestroyImmediate(SceneObject* object) = 0;
  // Runs a started routine each frame until it is done.
  virtual void AddRoutine(const std::shared_ptr<RoutineState>& routine) = 0;

  // Logs an exception escaping `what` of a component and goes on.
  static void ReportException(const Component* c, const char* what, const std::exception* e);
  // Runs a moment of `c`; what escapes it is logged, not passed on.
  template <class Fn>
  static void Guard(const Component* c, const char* what, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportException(c, what, &e);
    } catch (...) {
      ReportException(c, what, nullptr);
    }
  }

 protected:
  explicit SceneHost(Runtime& runtime) : runtime_(runtime) {}
  virtual ~SceneHost() = default;
  // Makes `host` the current one; returns the one it replaces.
  static SceneHost* MakeCurrent(SceneHost* host);

 private:
  Runtime& runtime_;
  bool redraw_ = true;
  uint64_t redrawRequests_ = 0;
};

}  // namespace engine
