/*
 * Derives world values on demand by walking up the owner's parents. Nothing is cached, so a moved
 * parent shows in its children's next read. World writes are converted to local ones and end in
 * the local setters, which store the value, call OnLocalChanged and then ask the host to redraw.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneHost.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
void Redraw(const SceneObject* owner) {
  if (owner) owner->Host().RequestRedraw();
}
}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
  // An equal value costs neither a notification nor a redraw.
  if (p == localPosition_) return;
  localPosition_ = p;
  OnLocalChanged();
  Redraw(OwnerPtr());
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  OnLocalChanged();
  Redraw(OwnerPtr());
}

void Transform::SetLocalEulerAngles(const glm::vec3& e) {
  if (e == localEuler_) return;
  localEuler_ = e;
  OnLocalChanged();
  Redraw(OwnerPtr());
}

// A point is scaled first, then turned, then moved: with scale 2, 90 degrees and position
// (10,0,0), the point (1,0,0) lands on (10,2,0).
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_);
  if (localEuler_.z != 0.f) m = glm::rotate(m, glm::radians(localEuler_.z), glm::vec3(0, 0, 1));
  return glm::scale(m, localScale_);
}

Transform* Transform::Parent() const {
  SceneObject* o = OwnerPtr();
  return (o && o->Parent()) ? &o->Parent()->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalToWorld() const {
  Transform* p = Parent();
  return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

// Needs a non-zero scale on each axis up the chain, else there is no inverse.
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
  Transform* p = Parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
  Transform* p = Parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// Sums degrees without wrapping: 270 under 180 gives 450.
float Transform::WorldRotationZ() const {
  Transform* p = Parent();
  return (p ? p->WorldRotationZ() : 0.f) + localEuler_.z;
}

// Multiplies axis by axis and ignores rotation.
glm::vec3 Transform::LossyScale() const {
  Transform* p = Parent();
  return p ? p->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

// Needs an owner; a null parent detaches.
void Transform::SetParent(Transform* parent, bool keepWorld) {
  OwnerPtr()->SetParent(parent ? parent->OwnerPtr() : nullptr, keepWorld);
}

}  // namespace engine
