#pragma once
// A panel that opens by growing to OpenWidth and closes by shrinking to 0,
// animated or at once. Every change between open and closed raises
// OnToggleMenu once, before Open reads the new state.
#include <functional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/EventArgs.h"
#include "ui/ObservableUIBehaviour.h"

namespace engine {
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace dino {

class FloatingMenuController : public ObservableUIBehaviour {
 public:
  using ToggleMenuEvent = engine::Event<engine::Object*, const EventArgs&>;
  static constexpr const char* OpenWidthProperty = "OpenWidth";
  static constexpr const char* openProperty = "open";
  static constexpr float kAnimationSeconds = 0.3f;

  FloatingMenuController();

  void ToggleMenu(bool open, bool instant);
  void ToggleMenu();

  float OpenWidth() const { return m_OpenWidth; }
  void SetOpenWidth(float value) { SetProperty(m_OpenWidth, value, OpenWidthProperty); }
  bool Open() const { return m_Open; }
  void SetOpen(bool value) { SetProperty(m_Open, value, openProperty); }

  void AddOnToggleMenu(const ToggleMenuEvent::Handler& handler) { OnToggleMenu.Add(handler); }
  ToggleMenuEvent::Handler AddOnToggleMenu(
      std::function<void(engine::Object*, const EventArgs&)> fn) {
    return OnToggleMenu.Add(std::move(fn));
  }
  void RemoveOnToggleMenu(const ToggleMenuEvent::Handler& handler) { OnToggleMenu.Remove(handler); }

  // The panel whose width is set.
  engine::Ref<engine::RectTransform> rectTransform;

 protected:
  void OnEnable() override;
  void OnBeforeFirstFrame() override;
  void OnDisable() override;

 private:
  friend class engine::TypeRegistry;
  static void Reflect(engine::TypeBuilder<FloatingMenuController>& type);
  void OnMenuPropertyChanged(engine::Object* sender, const PropertyChangedEventArgs& args);

  ToggleMenuEvent OnToggleMenu;
  float m_OpenWidth = 0.f;
  bool m_Open = false;
};

}  // namespace dino
