#pragma once
// Grows a picture (kept in proportion) until its body holds every shown
// picture under `content`, with `margin` to spare, and centres that body on
// them; never smaller than designed, never beyond `maxFill` of its parent.
// When the content is too big even then, `shrink` (the content's holder) is
// scaled down until it fits, and gets its scale back when the picture goes.
// The congratulation panel holds the whole dimmed drawing this way, whatever
// the drawing and the screen's shape.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Transform;
}

namespace dino {

class FitAround : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> content;
  engine::Ref<engine::SceneObject> shrink;
  // The picture's body (the part that covers), as fractions of it from its
  // lower-left; a banner or a shadow outside it covers nothing for sure.
  glm::vec2 bodyMin{0.f};
  glm::vec2 bodyMax{1.f};
  // Room around the content, in the parent's units.
  float margin = 20.f;
  // Largest share of the parent's rectangle the picture may take, each way.
  float maxFill = 0.98f;

  void OnCreate() override;
  void OnAfterFrame() override;
  void OnDisable() override;

 private:
  void Unshrink();
  glm::vec2 designSize_{0.f};
  // The holder's own scale before it was shrunk, and the one set on it.
  bool shrunk_ = false;
  glm::vec3 ownScale_{1.f};
  glm::vec3 setScale_{1.f};
};

}  // namespace dino
