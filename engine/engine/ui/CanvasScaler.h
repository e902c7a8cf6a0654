#pragma once
// Maps a canvas's units onto the screen: a fixed factor, or a reference
// resolution matched by width, height or a blend (phones and tablets, both
// orientations).
#include <glm/glm.hpp>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasScaler : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode UiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode m);
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f);
  glm::vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(glm::vec2 r);
  ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m);
  // 0 matches the width, 1 the height; in between blends logarithmically.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m);

  float ComputeScaleFactor(glm::vec2 screen) const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.f;
  glm::vec2 reference_{800.f, 600.f};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.f;
};

}  // namespace engine
