/*
 * Starts, stops and counts tweens by handing each call to the tween manager. Functions that start
 * something get it through Manager(), which logs when there is none, and then return a
 * default-constructed handle. Those that stop or count ask TweenManager::Find() instead and take a
 * missing manager as nothing to do, without logging.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {

namespace {
// Null when there is no current manager. The error is logged here, so the callers only have to
// pick the empty handle.
TweenManager* Manager() {
  TweenManager* m = TweenManager::Current();
  if (!m) Log::Error("Tween not started: no runtime is running");
  return m;
}
}  // namespace

Tween Move(Transform& target, const glm::vec3& world, float duration, bool snap) {
  TweenManager* m = Manager();
  return m ? m->Move(target, world, duration, snap) : Tween();
}

Tween LocalMove(Transform& target, const glm::vec3& local, float duration, bool snap) {
  TweenManager* m = Manager();
  return m ? m->LocalMove(target, local, duration, snap) : Tween();
}

Tween Scale(Transform& target, const glm::vec3& scale, float duration) {
  TweenManager* m = Manager();
  return m ? m->Scale(target, scale, duration) : Tween();
}

// Goes through the vector overload, so 2 becomes (2, 2, 2) and a missing manager is handled there.
Tween Scale(Transform& target, float uniform, float duration) {
  return Scale(target, glm::vec3(uniform), duration);
}

Tween Rotate(Transform& target, const glm::vec3& euler, float duration, RotateMode mode) {
  TweenManager* m = Manager();
  return m ? m->Rotate(target, euler, duration, mode) : Tween();
}

Tween Size(ISizeDeltaTarget& target, const glm::vec2& size, float duration) {
  TweenManager* m = Manager();
  return m ? m->Size(target, size, duration) : Tween();
}

// The colour type is written `engine::Color` because plain `Color` names this function inside the
// namespace; Sequence() below has the same clash.
Tween Color(IColorTarget& target, const engine::Color& color, float duration) {
  TweenManager* m = Manager();
  return m ? m->Color(target, color, duration) : Tween();
}

Tween Fade(IColorTarget& target, float alpha, float duration) {
  TweenManager* m = Manager();
  return m ? m->Fade(target, alpha, duration) : Tween();
}

Tween Fade(IAlphaTarget& target, float alpha, float duration) {
  TweenManager* m = Manager();
  return m ? m->Fade(target, alpha, duration) : Tween();
}

// Both callbacks are taken by value and moved on to the manager; without one they are dropped
// unused.
Tween Float(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
            float duration) {
  TweenManager* m = Manager();
  return m ? m->Float(target, std::move(get), std::move(set), to, duration) : Tween();
}

engine::Sequence Sequence() {
  TweenManager* m = Manager();
  return m ? m->Sequence() : engine::Sequence();
}

void Kill(const Object& target, bool complete) {
  if (TweenManager* m = TweenManager::Find()) m->Kill(target, complete);
}

void KillAll(bool complete) {
  if (TweenManager* m = TweenManager::Find()) m->KillAll(complete);
}

size_t ActiveCount() {
  TweenManager* m = TweenManager::Find();
  return m ? m->ActiveCount() : 0;
}

}  // namespace engine::Tweens
