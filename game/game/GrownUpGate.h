#pragma once
// The way into the grown-ups' corner, which a young child does not find by
// chance: the padlock must be held still for `holdSeconds` while a ring
// fills round it; then three numbers written in words ask to be tapped in order
// on a keypad of numerals. A wrong key closes the check: back to the hold.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

namespace dino {

class GrownUpGate : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
 public:
  static constexpr int kDigits = 3;
  // A finger that slides farther than this share of the screen's shorter
  // side is dragging, not holding.
  static constexpr float kHoldSlop = 0.04f;

  float holdSeconds = 3.f;
  // Shown while held, its sprite the step of the hold: ringSprites[0] (an
  // empty ring) at the press, each further one after an equal share of it.
  engine::Ref<engine::Image> ring;
  std::vector<engine::SpriteHandle> ringSprites;
  // The check and the corner: panels of the grown-ups' overlay.
  engine::Ref<engine::SceneObject> check;
  engine::Ref<engine::SceneObject> corner;
  engine::Ref<engine::Text> prompt;

  // A key of the check's keypad (1..9); 0 closes the overlay.
  void Press(int digit);
  void Close();
  // The numbers asked, in order (tests).
  const std::array<int, kDigits>& Asked() const { return asked_; }
  bool CheckShown() const;
  bool CornerShown() const;
  // How often the hold was passed and the corner opened since the start.
  int ChecksOpened() const { return checks_; }
  int CornersOpened() const { return corners_; }

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData&) override { Release(); }
  void OnFrame() override;
  void OnDisable() override { Release(); }

 private:
  void Release();
  void ShowRing(bool shown);
  void OpenCheck();
  void OpenCorner();

  bool pressing_ = false;
  bool pressFrame_ = false;
  float held_ = 0.f;
  glm::vec2 pressAt_{0.f};
  std::array<int, kDigits> asked_{};
  int next_ = 0;
  int checks_ = 0;
  int corners_ = 0;
};

}  // namespace dino
