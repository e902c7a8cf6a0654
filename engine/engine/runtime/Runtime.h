#pragma once
// The frame loop, the loaded scenes and the registries of live components.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Delegate.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/SceneHost.h"

namespace engine {

class Backend;
class Component;
class Scene;
class SceneObject;
class SceneSystem;
class RoutineState;

// Moments other modules plug into the frame, in this order.
enum class FrameStage {
  PointerDispatch,  // UI events, then hit areas
  Tweens,
  Layout,
  Render,
  Count
};

class Runtime final : public SceneHost {
 public:
  explicit Runtime(Backend* backend = nullptr);
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that is running; null outside one. For code outside any
  // scene (start-up, tests); a component asks its scene (GetRuntime()).
  static Runtime* Current();

  // Runs exactly one frame of `dt` seconds.
  void Step(float dt);
  // The real-time loop: Tick until Quit.
  void Run();
  // One turn of the real-time loop: a frame of the measured time since the
  // last turn, then, when nothing moves, a wait for an event or a Wake.
  void Tick();
  // Frame interval while something runs, when the display does not pace frames.
  static constexpr double kFrameInterval = 1.0 / 60.0;
  // Longest frame the loop reports: a stall (a debugger, a suspended tab)
  // must not jump animations, yet a slow frame still counts as slow.
  static constexpr double kMaxFrameTime = 1.0 / 3.0;
  // Longest wait while nothing moves: a still screen costs one turn a second.
  // Whatever moves asks for frames (RequestFrame); whatever acts later asks
  // for a wake at its time (RequestWakeIn).
  static constexpr double kIdleInterval = 1.0;
  // A rest that would end just short of an asked wake waits for it instead:
  // one turn, not a second one a moment later.
  static constexpr double kLongestRest = 1.5 * kIdleInterval;
  // Any thread: the next turn of the loop runs without waiting (work was
  // handed to the main thread).
  void Wake();
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  float DeltaTime() const { return deltaTime_; }
  // This frame's time was spent resting (nothing moved): what starts in it
  // lived through none of it.
  bool AfterRest() const { return afterRest_; }
  double Time() const { return time_; }
  uint64_t FrameCount() const override { return frameCount_; }

  // Play versus design time; true whenever the game runs.
  bool IsPlaying() const { return playing_; }
  void SetPlaying(bool playing) { playing_ = playing; }
  // This host never has a head-mounted display.
  std::string HeadMountedDeviceName() const { return {}; }

  SceneSystem& Scenes() override { return *scenes_; }
  Backend* GetBackend() const { return backend_; }
  void SetBackend(Backend* backend) {
    backend_ = backend;
    wakeTarget_.store(backend);
    screen_ = ScreenSize();
  }

  // The primary pointer: the mouse or the first finger down.
  const PointerState& Pointer() const { return pointer_; }
  PointerState& MutablePointer() { return pointer_; }
  // Fingers down beside the primary one (two hands, two children), each with
  // its own id from 1; a finger stays listed through the frame it lifts in.
  const std::vector<PointerState>& ExtraPointers() const { return extraPointers_; }
  // The extra finger `id` (from 1), listed on first use.
  PointerState& MutableExtraPointer(int id);
  // True while the primary pointer or any extra finger is down.
  bool AnyPointerHeld() const;
  // Cleared at the end of each frame, like the pointer's frame flags.
  const KeyState& Keys() const { return keys_; }
  KeyState& MutableKeys() { return keys_; }
  glm::ivec2 ScreenSize() const;
  // Raised with the new size when the screen's size changed (a resize, a
  // turn), right after the platform's events and before pointer dispatch, so
  // listeners arrange before this frame's layout and render.
  Event<glm::ivec2> onScreenResized;

  // The frame contract. Whatever changes the picture over time (a tween, a
  // routine polled each frame, a component animating in its frame hook) calls
  // RequestFrame in every frame it moves: the next frame then comes at display
  // rate. Whatever must act at a later time calls RequestWakeIn with the
  // seconds left: the loop rests until then (or an event) instead of turning.
  // Both hold for the frame they are asked in; a component still moving or
  // waiting asks again in its next frame. With neither, the loop rests.
  void RequestFrame() { frameRequested_ = true; }
  void RequestWakeIn(double seconds);
  bool FrameRequested() const { return frameRequested_; }
  // Seconds until the earliest wake asked this frame; negative when none.
  double WakeIn() const;

  // Window focus; raised with the new value when it changes.
  bool HasFocus() const { return focused_; }
  void SetFocus(bool focused);
  Event<bool> onFocusChanged;

  // A file a person handed the game (dropped on the window, picked in the
  // browser); raised with its path on the main thread.
  void DropFile(const std::string& path) { onFileDropped.Invoke(path); }
  Event<std::string> onFileDropped;

  // One instance of T per runtime, made on first use with T(Runtime&); for
  // modules that keep per-runtime state (tweens, UI, audio). Destroyed after
  // the scenes.
  template <class T>
  T& Service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto p = std::make_shared<T>(*this);
    T& ref = *p;
    services_.emplace(std::type_index(typeid(T)), std::move(p));
    serviceOrder_.push_back(services_[std::type_index(typeid(T))]);
    return ref;
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Plugs a module into a stage of every frame; called in the order added.
  void AddStage(FrameStage stage, std::function<void()> fn);

  // Deferred destruction at the end of the frame; immediate now.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(SceneObject* object) override;
  void DestroyImmediate(Component* component);
  // Moves a root object to the scene that survives scene changes.
  void KeepAcrossScenes(SceneObject* object);

  // First / all components of T on active objects of the loaded scenes.
  template <class T>
  T* FindFirst() const {
    T* found = nullptr;
    ForEachActiveComponent([&](Component* c) {
      if (auto* t = dynamic_cast<T*>(c)) {
        found = t;
        return false;
      }
      return true;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    ForEachActiveComponent([&](Component* c) {
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
      return true;
    });
    return out;
  }
  // Stops when fn returns false.
  void ForEachActiveComponent(const std::function<bool(Component*)>& fn) const;

  // Used by SceneObject and Component.
  void OnComponentLive(Component* c) override;
  void OnComponentDead(Component* c) override;
  void Bury(std::unique_ptr<Component> component) override;
  void AddRoutine(const std::shared_ptr<RoutineState>& r) override;

 private:
  void RunStage(FrameStage stage);
  void NotifyScreenSize();
  void RunFirstFrames();
  void RunFrameHooks(bool after);
  void RunRoutines();
  void FlushDestruction();
  void Compact();
  // Takes a destroyed component off the first-frame list, so a scene unloaded
  // before any frame ran leaves no dead entries for the next frame to walk.
  void DropFirstFrame(Component* c);
  void DestroyNow(SceneObject* object);
  void DestroyNow(Component* component);

  Backend* backend_;
  std::atomic<Backend*> wakeTarget_;  // backend_ as other threads read it
  std::atomic<bool> wakeRequested_{false};
  double lastTick_ = -1.0;
  bool idled_ = false;  // the last turn ended in an idle wait
  bool afterRest_ = false;
  std::unique_ptr<SceneSystem> scenes_;
  SceneHost* previous_ = nullptr;
  float deltaTime_ = 0.f;
  double time_ = 0.0;
  uint64_t frameCount_ = 0;
  bool playing_ = true;
  bool quitRequested_ = false;
  bool frameRequested_ = false;
  double wakeAt_ = -1.0;  // backend clock; the earliest RequestWakeIn of this frame
  bool focused_ = true;
  glm::ivec2 screen_{0};  // the size listeners last heard of
  PointerState pointer_;
  std::vector<PointerState> extraPointers_;
  KeyState keys_;

  std::vector<std::function<void()>> stages_[static_cast<int>(FrameStage::Count)];
  // Live components that declare OnFrame / OnAfterFrame, in the order they
  // went live; tombstoned with null while walking.
  std::vector<Component*> hookLists_[2];
  bool hookHoles_ = false;  // a tombstone waits for Compact
  std::vector<Ref<Component>> firstFrame_;
  size_t firstFrameQueued_ = 0;  // entries of firstFrame_ not dropped
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Ref<SceneObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  // Destroyed this frame; memory freed at the end of the frame so no moment
  // returns into a freed object.
  std::vector<std::unique_ptr<SceneObject>> graveObjects_;
  std::vector<std::unique_ptr<Component>> graveComponents_;
  bool walking_ = false;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
};

}  // namespace engine
