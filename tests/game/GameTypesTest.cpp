#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "game/AllTypes.h"
#include "support/HeadlessFixture.h"

TEST(GameTypesTest, EveryGameClassIsNamedForSceneFiles) {
  engine::TypeRegistry registry;
  dino::RegisterAllTypes(registry);
  for (const char* name : {"MainGameState",
                           "ControllFinal",
                           "AudioControll",
                           "MainGameController",
                           "PecasController",
                           "PecaControll",
                           "ComparePosition",
                           "MainController",
                           "MainBaseState",
                           "MainInicialState",
                           "MainSelecaoState",
                           "OverlayNoneState",
                           "OverlayInstrucoesState",
                           "MainButtonAction",
                           "SelectDinoButtonAction",
                           "GameButtonAction",
                           "InstructionsController",
                           "PecaInstru",
                           "SelectDraw",
                           "DrawingLayout",
                           "MusicFocusPause",
                           "StateMachine",
                           "SFXButtonAction"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
}

// The fields and enum values a main scene file uses are all accepted.
TEST(GameTypesTest, ASceneFileWithTheGameFieldsPrepares) {
  testing_support::HeadlessWorld world;
  engine::TypeRegistry registry;
  dino::RegisterAllTypes(registry);
  const std::string text = R"({"name": "Mini", "objects": [
    {"name": "Main", "components": [
      {"type": "StateMachine"},
      {"type": "MainController", "fields": {"overlayStates": {"ref": "Overlay"},
        "floatingMenuRestartButton": {"ref": "Restart"}}},
      {"type": "MainGameState", "fields": {"canvas": {"ref": "Round"}, "pecas": [{"ref": "Round/P1"}],
        "pecasFinais": [{"ref": "Round/F1"}], "Parabens": {"ref": "Round"}, "ShowPopupDelay": 3,
        "controllFinal": {"ref": "Round"}, "audiocrontroll": {"ref": "Round"},
        "drawingLayout": {"ref": "Round"}}}]},
    {"name": "Overlay", "components": [{"type": "StateMachine"}, {"type": "OverlayNoneState"},
      {"type": "OverlayInstrucoesState", "fields": {"canvas": {"ref": "Restart"}}}]},
    {"name": "Restart", "components": [{"type": "Button"},
      {"type": "GameButtonAction", "fields": {"game": {"ref": "Main"}, "action": "Restart"}},
      {"type": "SelectDinoButtonAction", "fields": {"action": "ShowGame", "desenhoIndex": 3}}]},
    {"name": "Round", "components": [
      {"type": "ControllFinal", "fields": {"pecasFinais": [{"ref": "Round/F1"}], "numerosFinais": [], "valorMax": 10}},
      {"type": "AudioControll", "fields": {"somError": "error", "somAcerto": "correct", "somParabens": "congratulations"}},
      {"type": "DrawingLayout", "fields": {"pieceMinSize": 160, "layoutFile": "drawings/layout"}}],
     "children": [
      {"name": "P1", "components": [{"type": "PecaControll", "fields": {"pecaFinal": {"ref": "Round/F1"},
        "setarFinal": {"ref": "Round"}, "audiocontroll": {"ref": "Round"}}}]},
      {"name": "F1", "components": [{"type": "ComparePosition"}]}]}]})";
  EXPECT_NO_THROW(engine::SceneReader::PrepareText(text, "Mini.json", registry));
}
