#pragma once
// Makes the content size fitters on its object and below measure again, one
// per frame, from the last in depth-first order back to its own, so each
// fitter measures after everything listed behind it has.
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/ui/UIBehaviour.h"

namespace dino {

class AutoSizer : public engine::UIBehaviour {
 public:
  ~AutoSizer() override;

  // Resizes the nearest sizer on `o`'s object or above it (else on its own object).
  static void TriggerResize(const engine::Component& o);
  // Resizes every enabled sizer, in the order they were enabled.
  static void TriggerResize();

  // Starts over when a resize is under way.
  void Resize();
  bool IsResizing() const { return resizing; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ResizeRoutine();

  static std::vector<AutoSizer*> autoSizers;
  bool resizing = false;
};

}  // namespace dino
