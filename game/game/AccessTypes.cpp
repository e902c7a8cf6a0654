/*
 * Registers the components for play by keys, switch or taps; only FocusRing and HoldFreeDrag
 * expose fields that a scene file can set.
 */
#include "game/AccessTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/FocusRing.h"
#include "game/HoldFreeDrag.h"
#include "game/KeyboardPlay.h"
#include "game/RoundPicker.h"
#include "game/SwitchScan.h"

namespace dino {

void RegisterAccessTypes(engine::TypeRegistry& r) {
  r.Component<FocusRing>("FocusRing")
      .Field("ring", &FocusRing::ring)
      .Field("margin", &FocusRing::margin);
  r.Component<RoundPicker>("RoundPicker");
  r.Component<KeyboardPlay>("KeyboardPlay");
  r.Component<SwitchScan>("SwitchScan");
  r.Component<HoldFreeDrag>("HoldFreeDrag").Field("board", &HoldFreeDrag::board);
}

}  // namespace dino
