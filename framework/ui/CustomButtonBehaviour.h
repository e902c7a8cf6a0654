#pragma once
// A shared colour look for toolkit buttons: foreground and background colours
// per state, applied to a button's parts at once or as short tweens.
#include "engine/assets/DataAsset.h"
#include "engine/core/Color.h"

namespace engine {
class Image;
class Text;
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace dino {

class CustomButton;

class CustomButtonBehaviour : public engine::DataAsset {
 public:
  class StateColor {
   public:
    StateColor() = default;
    StateColor(const engine::Color& foreground, const engine::Color& background)
        : m_ForegroundColor(foreground), m_BackgroundColor(background) {}

    const engine::Color& foregroundColor() const { return m_ForegroundColor; }
    void setForegroundColor(const engine::Color& c) { m_ForegroundColor = c; }
    const engine::Color& backgroundColor() const { return m_BackgroundColor; }
    void setBackgroundColor(const engine::Color& c) { m_BackgroundColor = c; }
    bool operator==(const StateColor&) const = default;

   private:
    friend class engine::TypeRegistry;
    static void Reflect(engine::TypeBuilder<StateColor>& t);
    engine::Color m_ForegroundColor;
    engine::Color m_BackgroundColor;
  };

  enum class State { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

  // White text and icons on a 245/255 grey background.
  static StateColor defaultColor();

  StateColor normal = defaultColor();
  StateColor highlighted = defaultColor();
  StateColor pressed = defaultColor();
  StateColor disabled = defaultColor();
  float transitionDuration = 0.1f;
  bool setBackgroundColor = true;

  void DoStateTransition(CustomButton& button, State state, bool instant) const;

 protected:
  void DoColorTween(engine::Text* target, const engine::Color& color, bool instant) const;
  void DoColorTween(engine::Image* target, const engine::Color& color, bool instant) const;
  void DoToggleTween(engine::Image* target, bool showSelection, bool instant) const;
};

}  // namespace dino
