#pragma once
// Short calls that start tweens on the current runtime's manager. Keeping
// the returned handle is optional.
#include <cstddef>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

class Object;
class Transform;

namespace Tweens {

// World position.
Tween Move(Transform& target, const glm::vec3& world, float duration, bool snap = false);
Tween LocalMove(Transform& target, const glm::vec3& local, float duration, bool snap = false);
Tween Scale(Transform& target, const glm::vec3& scale, float duration);
Tween Scale(Transform& target, float uniform, float duration);
// Local euler angles in degrees.
Tween Rotate(Transform& target, const glm::vec3& euler, float duration,
             RotateMode mode = RotateMode::Fast);
Tween Size(ISizeDeltaTarget& target, const glm::vec2& size, float duration);
Tween Color(IColorTarget& target, const engine::Color& color, float duration);
// Of a colour target, only the alpha changes.
Tween Fade(IColorTarget& target, float alpha, float duration);
Tween Fade(IAlphaTarget& target, float alpha, float duration);
Tween Float(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
            float duration);
engine::Sequence Sequence();

// Every tween of exactly `target`, and every sequence holding one.
void Kill(const Object& target, bool complete = false);
void KillAll(bool complete = false);
size_t ActiveCount();

}  // namespace Tweens
}  // namespace engine
