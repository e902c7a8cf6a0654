#pragma once
// A hook of the round's scene; it does nothing.
#include "engine/core/Component.h"

namespace dino {

class MainGameController : public engine::Component {
 public:
  void OnBeforeFirstFrame() override {}
  void OnFrame() override {}
};

}  // namespace dino
