/*
 * Makes the state machine, states and transitions known by name to saved data.
 */
#include "states/StateTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "states/BaseCanvasState.h"
#include "states/FadeCanvasStateTransition.h"
#include "states/StateMachine.h"

namespace dino {

void RegisterStateTypes(engine::TypeRegistry& reg) {
  reg.Component<State>("State");
  reg.Component<StateMachine>("StateMachine");
  // canvasGroup is no field here, because OnCreate looks it up on the canvas.
  reg.Component<BaseCanvasState>("BaseCanvasState")
      .Base<State>()
      .Field("canvas", &BaseCanvasState::canvas)
      .Field("transition", &BaseCanvasState::transition);
  reg.Asset<BaseCanvasStateTransition>("BaseCanvasStateTransition");
  // No fields: the fade time is a compile-time constant.
  reg.Asset<FadeCanvasStateTransition>("FadeCanvasStateTransition");
}

}  // namespace dino
