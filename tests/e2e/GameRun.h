#pragma once
// The real scene files in the headless runtime on a data folder, played with a
// simulated finger (the round driver): find objects by path, tap them, drag
// pieces, checking each lands on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/AllTypes.h"
#include "game/ControllFinal.h"
#include "game/GrownUpGate.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/MainInicialState.h"
#include "game/MainSelecaoState.h"
#include "game/MoreDinosCard.h"
#include "states/StateMachine.h"
#include "support/HeadlessFixture.h"
#include "support/RoundDriver.h"
#include "support/TempFolder.h"
#include "ui/FloatingMenuController.h"

namespace e2e {

using namespace engine;
using testing_support::HeadlessWorld;
constexpr float kDt = 1.f / 30.f;

// A data folder of the test's own for the runs it makes. The override is
// cleared however the test ends, so nothing one test stored reaches the next.
// A second run on the same folder finds the settings the first left in
// memory; a copy of it gives a restart that reads the files again.
struct OwnDataFolder {
  testing_support::TempFolder folder{"dino-data-"};
  OwnDataFolder() = default;
  explicit OwnDataFolder(const OwnDataFolder& from) {
    std::filesystem::copy(from.folder.path(), folder.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  ~OwnDataFolder() { DataFolder::ClearOverride(); }
  std::string Path() const { return folder.path().string(); }
};

// One run of the game on a data folder; a second run may share the first's.
class GameRun {
 public:
  explicit GameRun(glm::ivec2 screen = {1920, 1080}, std::string dataDir = {})
      : world(std::make_unique<HeadlessWorld>(screen)), driver(world->runtime(), nullptr, kDt) {
    driver.StepWith([w = world.get()](float dt) { w->Step(1, dt); });
    if (!dataDir.empty()) DataFolder::SetOverride(dataDir);
    Random::Seed(20240601);
    dino::RegisterAllTypes(TypeRegistry::Global());
    world->runtime().Scenes().SetSynchronousPrepare(true);
    SceneReader::Install(world->runtime());
    world->runtime().Scenes().LoadNow(0);
  }

  void Run(float seconds) { world->Run(seconds, kDt); }
  void Step(int frames = 1) { world->Step(frames, kDt); }

  SceneObject* Find(const std::string& path) { return driver.Find(path); }
  glm::vec2 ScreenOf(SceneObject* o) { return driver.ScreenOf(o); }

  void ExpectOnScreen(glm::vec2 p, const std::string& what) {
    glm::vec2 size(world->runtime().ScreenSize());
    EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < size.x && p.y < size.y)
        << what << " at " << p.x << "," << p.y << " is off a " << size.x << "x" << size.y
        << " screen";
  }

  void Tap(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->ActiveInHierarchy()) << path;
    glm::vec2 p = ScreenOf(o);
    ExpectOnScreen(p, path);
    driver.TapAt(p);
  }

  // Taps drawing `d`'s card on the selection screen, paging to it first.
  void TapCard(int d) {
    const std::string card = "SelecaoCanvas/Cards/Dino" + std::to_string(d);
    SceneObject* o = Find(card);
    ASSERT_NE(o, nullptr) << card;
    for (const char* arrow : {"SelecaoCanvas/Cards/PreviousPage", "SelecaoCanvas/Cards/NextPage"})
      for (SceneObject* a = Find(arrow); a && a->ActiveInHierarchy() && !o->ActiveInHierarchy();) {
        Tap(arrow);
        Run(0.2f);
      }
    Tap(card);
  }

  // Presses on `piece`, drags it in small moves to `to`, lets go there.
  void Drag(SceneObject* piece, glm::vec2 to) {
    ExpectOnScreen(ScreenOf(piece), piece->Name());
    constexpr int kMoves = 8;
    int moved = 0;
    driver.Drag(piece, to, kMoves, [&] {
      Step();
      // The piece is drawn under the finger, whatever the screen size.
      if (++moved == kMoves) {
        EXPECT_LT(glm::distance(ScreenOf(piece), to), 2.f) << piece->Name();
      }
    });
  }

  dino::MainController* Controller() { return dino::MainController::Instance(); }
  template <class T>
  bool Current() {
    auto* c = Controller();
    return c && c->mainStates.Get() &&
           dynamic_cast<T*>(c->mainStates.Get()->CurrentState()) != nullptr;
  }
  dino::MainGameState* Game() {
    return Controller()->mainStates.Get()->GetState<dino::MainGameState>();
  }
  dino::ControllFinal* Drawer() { return Game()->controllFinal.Get(); }

  int PlaysOf(const std::string& clip) {
    auto plays = world->backend().Audio().Plays();
    return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                          [&](const AudioRecord& r) { return r.clip == clip; }));
  }

  void ReachStartScreen() {
    Run(5.f + 1.f);
    ASSERT_TRUE(Current<dino::MainInicialState>());
  }

  // From the intro to a round of drawing `d`.
  void EnterRound(int d) {
    ReachStartScreen();
    Tap("InicialCanvas/PlayButton");
    Run(0.4f);
    Tap("SelecaoCanvas/Cards/Dino" + std::to_string(d));
    Run(0.4f);
    ASSERT_TRUE(Current<dino::MainGameState>());
  }

  void OpenMenu() {
    auto* menu = Controller()->floatingMenu.Get();
    if (!menu->Open()) Tap("MenuCanvas/FloatingMenu/ToggleButton");
    Run(0.4f);
    ASSERT_TRUE(menu->Open());
  }

  // From the start screen to the selection screen.
  void ReachSelection() {
    ReachStartScreen();
    Tap("InicialCanvas/PlayButton");
    Run(0.4f);
    ASSERT_TRUE(Current<dino::MainSelecaoState>());
    AwaitInstalledPacks();
  }

  // The downloaded packs are checked off the frame once the selection is
  // made: until then their cards may be missing.
  void AwaitInstalledPacks() {
    SceneObject* o = Find("SelecaoCanvas/Cards/MoreDinos");
    auto* card = o ? o->GetComponent<dino::MoreDinosCard>() : nullptr;
    if (card) world->StepUntil([&] { return !card->Loading(); }, 2000);
    ASSERT_FALSE(card && card->Loading()) << "the installed packs were never checked";
  }

  // Drags the marked number's piece onto its place and waits for the next number.
  void PlaceMarked() {
    int n = Drawer()->numeroSorteado;
    ASSERT_GE(n, 1);
    Drag(Game()->pecas[static_cast<size_t>(n - 1)].Get(),
         ScreenOf(Game()->pecasFinais[static_cast<size_t>(n - 1)].Get()));
    Run(1.2f);
  }

  dino::GrownUpGate* Gate() {
    SceneObject* o = Find("InicialCanvas/GrownUps");
    return o ? o->GetComponent<dino::GrownUpGate>() : nullptr;
  }

  // On the start screen: presses the padlock, holds still for `seconds`,
  // lets go.
  void HoldGate(float seconds) {
    SceneObject* o = Find("InicialCanvas/GrownUps");
    ASSERT_NE(o, nullptr);
    glm::vec2 p = ScreenOf(o);
    world->PointerMove(p);
    Step();
    world->PointerDown(p);
    Run(seconds);
    world->PointerUp(p);
    Step();
  }

  // A grown-up's way in from the start screen: the hold, then the numbers
  // asked, tapped in order on the keypad.
  void OpenCorner() {
    HoldGate(3.2f);
    Run(0.4f);
    ASSERT_TRUE(Gate()->CheckShown());
    for (int d : Gate()->Asked()) Tap("GrownUpsCanvas/Check/Key" + std::to_string(d));
    Run(0.4f);
    ASSERT_TRUE(Gate()->CornerShown());
  }

  std::unique_ptr<HeadlessWorld> world;
  testing_support::RoundDriver driver;
};

}  // namespace e2e
