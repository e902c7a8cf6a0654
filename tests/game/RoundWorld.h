/*
 * The constructor builds everything in the order the references need: camera before canvas, places
 * before the pieces that point to them, the screens last. Tests act through Drag and DragToPlace,
 * which step the world frame by frame, and read the outcome through Marked, Screen, Sounds or the
 * public pointers. Places, markers and pieces share one index, so number i stands for the same
 * part of the picture in all three lists. The struct keeps only a reference to the world and plain
 * pointers to the objects created in it, so the world must outlive it.
 */
#pragma once
// A main scene built in code: the controller with its three screens and the
// overlay machine, the floating menu with its restart button, and a round of
// ten pieces and places on a camera-plane canvas, driven by a simulated finger.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/AudioControll.h"
#include "game/ComparePosition.h"
#include "game/ControllFinal.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/MainInicialState.h"
#include "game/MainSelecaoState.h"
#include "game/OverlayInstrucoesState.h"
#include "game/OverlayNoneState.h"
#include "game/PecaControll.h"
#include "support/HeadlessFixture.h"
#include "support/RoundDriver.h"
#include "ui/FloatingMenuController.h"

namespace game_test {

// Adds the rect to an object and places it by its centre, measured from the parent's zero corner.
// For example, position {150, 750} with size {160, 160} covers 70 to 230 across and 670 to 830
// upwards.
inline engine::RectTransform* Rect(engine::SceneObject* o, glm::vec2 pos, glm::vec2 size) {
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

struct RoundWorld {
  explicit RoundWorld(testing_support::HeadlessWorld& world) : w(world) {
    auto* camObj = w.Create("Main Camera");
    camObj->GetTransform().SetLocalPosition({0, 0, -10});
    cam = camObj->AddComponent<engine::Camera>();
    cam->SetMain(true);

    // The menu with its restart button.
    auto* menuObj = w.Create("FloatingMenu");
    // Switched off while its fields are filled, so the menu first becomes active with its rect and
    // button in place.
    menuObj->SetActive(false);
    menu = menuObj->AddComponent<dino::FloatingMenuController>();
    menu->rectTransform = Rect(menuObj, {960, 1000}, {690, 140});
    restartButton = w.Create("Restart", menuObj);
    menuObj->SetActive(true);

    // Overlay machine.
    auto* overlayObj = w.Create("Overlay");
    overlay = overlayObj->AddComponent<dino::StateMachine>();
    // The states need their canvas, which can be set only after they are added; the object stays
    // off until then.
    overlayObj->SetActive(false);
    instrucoesCanvas = w.Create("InstrucoesCanvas");
    overlayObj->AddComponent<dino::OverlayInstrucoesState>()->canvas = instrucoesCanvas;
    overlayObj->AddComponent<dino::OverlayNoneState>();
    overlayObj->SetActive(true);

    // The round canvas.
    auto* canvasObj = w.Create("GameCanvas");
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    // The camera stands at z -10, so a distance of 10 puts the canvas plane at z 0.
    canvas->SetPlaneDistance(10);
    gameCanvas = canvasObj;

    auto* audioObj = w.Create("Audio");
    audioObj->AddComponent<engine::AudioSource>();
    audio = audioObj->AddComponent<dino::AudioControll>();
    audio->source = audioObj->GetComponent<engine::AudioSource>();
    // These clip names are the strings Sounds returns, and the tests compare against them.
    audio->somError = engine::AudioClip::Load("error");
    audio->somAcerto = engine::AudioClip::Load("correct");
    audio->somParabens = engine::AudioClip::Load("congratulations");

    auto* drawerObj = w.Create("Drawer", canvasObj);
    drawer = drawerObj->AddComponent<dino::ControllFinal>();
    for (int i = 0; i < 10; ++i) {
      // Ten columns with centres from 150 to 1770, 180 apart; at a width of 160 that leaves 20
      // between neighbours, so a drop on one centre does not reach into the next place.
      float x = 150.f + 180.f * static_cast<float>(i);
      auto* place = w.Create("Place" + std::to_string(i + 1), canvasObj);
      Rect(place, {x, 750}, {160, 160});
      place->AddComponent<engine::Image>();
      places.push_back(place->AddComponent<dino::ComparePosition>());
      auto* marker = w.Create("Numero" + std::to_string(i + 1), canvasObj);
      Rect(marker, {x, 950}, {100, 100});
      markers.push_back(marker);
      // Place and marker are added in the same turn, so both lists of the drawer agree on the
      // index.
      drawer->pecasFinais.emplace_back(place);
      drawer->numerosFinais.emplace_back(marker);
    }
    // A second loop, since each piece points to a place made above. The row is centred at 250 and
    // reaches up to 330, while the places begin at 670; the ground between is where tests drop a
    // piece beside every place.
    for (int i = 0; i < 10; ++i) {
      float x = 150.f + 180.f * static_cast<float>(i);
      auto* piece = w.Create("Peca" + std::to_string(i + 1), canvasObj);
      Rect(piece, {x, 250}, {160, 160});
      // The picture takes no presses itself; the HitArea added next is there to take them.
      piece->AddComponent<engine::Image>()->SetRaycastTarget(false);
      piece->AddComponent<engine::HitArea>();
      auto* peca = piece->AddComponent<dino::PecaControll>();
      // Only place i belongs to piece i; the same piece dropped on another place is a wrong drop.
      peca->pecaFinal = &places[static_cast<size_t>(i)]->Owner();
      peca->audiocontroll = audio;
      peca->setarFinal = drawer;
      pieces.push_back(peca);
    }
    panel = w.Create("Parabens", canvasObj);
    Rect(panel, {960, 540}, {800, 600});
    // Hidden from the start, so a visible panel in a test means the round has shown it.
    panel->SetActive(false);

    // The controller with its screens; fields set before creation, as a scene file does.
    auto* mainObj = w.Create("MainController");
    mainObj->SetActive(false);
    mainObj->AddComponent<dino::StateMachine>();
    main = mainObj->AddComponent<dino::MainController>();
    main->floatingMenu = menu;
    main->floatingMenuRestartButton = restartButton;
    main->overlayStates = overlay;
    inicialCanvas = w.Create("InicialCanvas");
    selecaoCanvas = w.Create("SelecaoCanvas");
    mainObj->AddComponent<dino::MainInicialState>()->canvas = inicialCanvas;
    mainObj->AddComponent<dino::MainSelecaoState>()->canvas = selecaoCanvas;
    game = mainObj->AddComponent<dino::MainGameState>();
    game->canvas = gameCanvas;
    game->floatingMenu = menuObj;
    game->Parabens = panel;
    game->controllFinal = drawer;
    game->audiocrontroll = audio;
    // Filled in the order of the lists above, which lets a test compare InitPositions()[i] with
    // pieces[i].
    for (size_t i = 0; i < 10; ++i) {
      game->pecas.emplace_back(&pieces[i]->Owner());
      game->pecasFinais.emplace_back(&places[i]->Owner());
    }
    // Switched on last, when the controller, the screens and the round have all their references;
    // earlier they would start with null pointers.
    mainObj->SetActive(true);
  }

  dino::State* Screen() const { return main->mainStates->CurrentState(); }
  dino::State* OverlayScreen() const { return overlay->CurrentState(); }

  // Gives the point a finger must touch to hit the object's position; the depth is dropped.
  glm::vec2 ScreenOf(engine::SceneObject& o) const {
    glm::vec3 s = cam->WorldToScreen(o.GetTransform().Position());
    return {s.x, s.y};
  }
  // Index of the marked place (numeroSorteado - 1).
  int Marked() const { return drawer->numeroSorteado - 1; }

  // Presses on piece i, drags it to `to` over a few frames and lets go.
  void Drag(int i, glm::vec2 to, float dt = 0.05f) {
    // The driver's frames go through the world's own Step by way of the callback, so timers and
    // tweens advance by dt during the drag too. A test that checks a timer right after the release
    // must count that time: with dt 0.25 a placed piece already reads 0.5.
    testing_support::RoundDriver driver(w.runtime(), nullptr, dt);
    driver.StepWith([this](float frame) { w.Step(1, frame); });
    driver.DragBetween(ScreenOf(pieces[static_cast<size_t>(i)]->Owner()), to, 3);
  }
  void DragToPlace(int piece, int place, float dt = 0.05f) {
    // The target is worked out from where the place is now, so it stays right if the layout
    // changes.
    Drag(piece, ScreenOf(places[static_cast<size_t>(place)]->Owner()), dt);
  }

  // Clip names of all plays since the audio record was last cleared, oldest first. Tests compare
  // the whole list, so an extra sound fails them as well as a missing one.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (auto& r : w.backend().Audio().Plays()) out.push_back(r.clip);
    return out;
  }

  testing_support::HeadlessWorld& w;
  engine::Camera* cam = nullptr;
  dino::FloatingMenuController* menu = nullptr;
  engine::SceneObject* restartButton = nullptr;
  dino::StateMachine* overlay = nullptr;
  engine::SceneObject* instrucoesCanvas = nullptr;
  engine::SceneObject* inicialCanvas = nullptr;
  engine::SceneObject* selecaoCanvas = nullptr;
  engine::SceneObject* gameCanvas = nullptr;
  dino::AudioControll* audio = nullptr;
  dino::ControllFinal* drawer = nullptr;
  std::vector<dino::ComparePosition*> places;
  std::vector<engine::SceneObject*> markers;
  std::vector<dino::PecaControll*> pieces;
  engine::SceneObject* panel = nullptr;
  dino::MainController* main = nullptr;
  dino::MainGameState* game = nullptr;
};

}  // namespace game_test
