#pragma once
// A hint on an instructions page: three images fade in and out in turn,
// four seconds a round, again and again while it is enabled, from the first
// on every enable.
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"

namespace dino {

class PecaInstru : public engine::Component {
 public:
  static constexpr int kImages = 3;

  std::vector<engine::Ref<engine::Image>> images;
  void OnCreate() override {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Images(engine::Image* (&img)[kImages]) const;
  engine::Routine PlayAgainAndAgain();
};

}  // namespace dino
