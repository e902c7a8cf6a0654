#pragma once
// Position, rotation (degrees about z) and scale, local and in the world.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Transform : public Component {
 public:
  Transform() { asTransform_ = this; }

  // This transform as a rect transform, or null: UI code asks this for every
  // object it walks, far more cheaply than through a dynamic_cast.
  RectTransform* AsRect() { return rect_; }
  const RectTransform* AsRect() const { return rect_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const glm::vec3& p);
  glm::vec3 LocalScale() const { return localScale_; }
  virtual void SetLocalScale(const glm::vec3& s);
  // Euler angles in degrees; the 2D host turns about z only.
  glm::vec3 LocalEulerAngles() const { return localEuler_; }
  virtual void SetLocalEulerAngles(const glm::vec3& e);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  float WorldRotationZ() const;
  glm::vec3 LossyScale() const;

  // Local-to-world and its inverse.
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::mat4 LocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  Transform* Parent() const;
  // Re-parent; keepWorld keeps the world position, rotation and scale.
  void SetParent(Transform* parent, bool keepWorld = true);

 protected:
  // Called after any local value changed.
  virtual void OnLocalChanged() {}

  glm::vec3 localPosition_{0.f};
  glm::vec3 localScale_{1.f};
  glm::vec3 localEuler_{0.f};
  RectTransform* rect_ = nullptr;  // set by RectTransform itself
  friend class SceneObject;
};

}  // namespace engine
