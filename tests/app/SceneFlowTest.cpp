/*
 * Plays scene changes in a headless world, from a build list kept beside the test, and follows
 * them by stepping frames. SetUp registers the types, installs the scene reader and loads scene 0;
 * the tests then read the active scene, the fade overlay and the history. Loaded starts further
 * on, in scene 1 with the fades over and an empty history. Index 0 is the intro and 1 is main, in
 * the build list as in the history.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>

#include "app/AppTypes.h"
#include "app/ApplicationController.h"
#include "app/ApplicationSettings.h"
#include "app/CameraFade.h"
#include "app/History.h"
#include "app/SceneController.h"
#include "engine/EngineTypes.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "sound/SoundTypes.h"
#include "states/StateTypes.h"
#include "support/HeadlessFixture.h"
#include "ui/ToolkitTypes.h"

using namespace dino;
using testing_support::HeadlessTest;
using Scenes = ApplicationController::Scenes;

namespace {

class SceneFlowTest : public HeadlessTest {
 protected:
  // The types have to be known before a scene that uses them is read, so loading comes last.
  void SetUp() override {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterAppTypes(engine::TypeRegistry::Global());
    RegisterStateTypes(engine::TypeRegistry::Global());
    RegisterToolkitTypes(engine::TypeRegistry::Global());
    RegisterSoundTypes(engine::TypeRegistry::Global());
    engine::SceneReader::Install(rt());
    auto list = std::filesystem::path(__FILE__).parent_path() / "scenes" / "build.json";
    rt().Scenes().SetBuildList(engine::SceneReader::ReadBuildList(list));
    rt().Scenes().LoadNow(0);
  }
  int Active() const {
    return const_cast<SceneFlowTest*>(this)->rt().Scenes().Active()->BuildIndex();
  }
  // The fade overlay under the active scene's main camera, or null.
  engine::SceneObject* Overlay() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return nullptr;
    // The overlay is told by its Canvas and may be inactive; a caller that cares checks that
    // itself.
    for (auto* child : cam->Owner().Children())
      if (child->GetComponent<engine::Canvas>()) return child;
    return nullptr;
  }
  // Needs an overlay to exist: call it only when Overlay() isn't null.
  float OverlayAlpha() { return Overlay()->GetComponent<engine::Image>()->GetColor().a; }
  std::vector<int> HistoryEntries() {
    std::vector<int> out;
    History* h = History::Instance();
    std::vector<std::any> kept;
    // Reads the history by emptying it and pushing everything back. For 1 then 0, Back gives 0, 1;
    // the reversed walk returns 1, 0 and restores the same order.
    for (std::any v = h->Back(); v.has_value(); v = h->Back()) kept.push_back(v);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
      out.push_back(std::any_cast<int>(*it));
      h->Push(*it);
    }
    return out;
  }
  // Steps until the active scene is `index`; the number of frames taken.
  int StepUntilActive(int index, int limit = 100) {
    int frames = 0;
    // The limit ends the wait for a change that never comes, so check Active() as well where the
    // arrival matters.
    while (Active() != index && frames < limit) {
      world.Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(SceneFlowTest, IntroWaitsFiveSecondsThenFadesToMainAndBack) {
  // Just short of five seconds: the first step below reaches 5.0 s with nothing shown yet, as
  // trace[0] expects.
  world.Run(4.9f);
  EXPECT_EQ(Active(), 0);
  EXPECT_EQ(Overlay(), nullptr);

  // Frame by frame: the active scene and the overlay's alpha (-1: none shown).
  struct Frame {
    int scene;
    float alpha;
  };
  std::vector<Frame> trace;
  engine::SceneObject* introOverlay = nullptr;
  // Twelve frames of 0.1 s cover the fade-out, the scene change and the fade-in.
  for (int i = 0; i < 12; ++i) {
    world.Step();
    engine::SceneObject* o = Overlay();
    // Kept only to be compared with null later; its scene may be gone by then.
    if (Active() == 0 && o) introOverlay = o;
    trace.push_back({Active(), o && o->ActiveInHierarchy() ? OverlayAlpha() : -1.f});
  }
  // Printed with a failure, so that the whole run of frames can be seen.
  std::string seen;
  for (auto& f : trace) seen += std::to_string(f.scene) + ":" + std::to_string(f.alpha) + " ";
  SCOPED_TRACE(seen);

  // The fade to black starts in the frame after five seconds, over 0.3 s.
  EXPECT_EQ(trace[0].alpha, -1.f);
  EXPECT_EQ(trace[1].scene, 0);
  EXPECT_GT(trace[1].alpha, 0.f);
  EXPECT_LT(trace[2].alpha, 1.f);
  EXPECT_EQ(trace[3].alpha, 1.f);
  // Main becomes active at the end of the frame the fade-out ended in; its
  // first drawn frame is already covered by its own overlay, which clears.
  size_t first = 0;
  while (first < trace.size() && trace[first].scene == 0) ++first;
  // Keeps the reads up to trace[first + 2] inside the 12 frames.
  ASSERT_LT(first + 3, trace.size());
  EXPECT_EQ(trace[first - 1].alpha, 1.f);
  EXPECT_GT(trace[first + 1].alpha, 0.f);
  EXPECT_LT(trace[first + 2].alpha, trace[first + 1].alpha);
  EXPECT_EQ(trace.back().scene, 1);
  EXPECT_EQ(trace.back().alpha, -1.f);

  ApplicationController* app = ApplicationController::Instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->currentScene(), Scenes::Main);
  // Leaving the intro put its index in the history.
  EXPECT_EQ(HistoryEntries(), std::vector<int>{0});
  // Counted over the whole run: exactly one such line means that later reads found the same
  // controller.
  EXPECT_EQ(
      world.log().Count(
          engine::LogLevel::Info,
          "[Singleton] An instance of ApplicationController is needed in the scene, so "
          "'(singleton) ApplicationController (SceneObject)' was created with KeepAcrossScenes."),
      1);

  // The new scene has its own overlay: a canvas drawn above all others.
  ASSERT_NE(introOverlay, nullptr);
  engine::SceneObject* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_NE(overlay->GetScene(), nullptr);
  EXPECT_EQ(overlay->GetScene(), rt().Scenes().Active());
  auto* canvas = overlay->GetComponent<engine::Canvas>();
  EXPECT_EQ(canvas->SortingOrder(), CameraFade::kSortingOrder);
  EXPECT_EQ(canvas->GetRenderMode(), engine::Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(overlay->GetComponent<engine::Image>()->GetColor(), engine::Color(0, 0, 0, 0));
}

class Loaded : public SceneFlowTest {
 protected:
  void SetUp() override {
    SceneFlowTest::SetUp();
    app = ApplicationController::Instance();
    // Leaves the intro at once instead of waiting out its five seconds.
    app->LoadScene(1);
    StepUntilActive(1);
    // Longer than the 0.3 s fade-in, so the tests begin with the scene uncovered.
    world.Run(0.5f);
    // Drops the 0 that leaving the intro added.
    History::Instance()->Clear();
  }
  ApplicationController* app = nullptr;
};

TEST_F(Loaded, BackGoesBackAndForthBetweenTheLastTwoScenes) {
  app->Back();  // empty history: nothing
  world.Run(1.f);
  EXPECT_EQ(Active(), 1);

  // With nothing in the history, the argument says where to go.
  app->Back(Scenes::Intro);
  StepUntilActive(0);
  EXPECT_EQ(Active(), 0);
  EXPECT_EQ(HistoryEntries(), std::vector<int>{1});
  world.Run(0.5f);

  app->Back();
  StepUntilActive(1);
  world.Run(0.5f);
  app->Back();
  StepUntilActive(0);
  world.Run(0.5f);
  EXPECT_EQ(Active(), 0);
  // Going back keeps the entry it used and adds the scene it left. From {1} it goes to 1 and adds
  // 0, then goes to 0 and adds 1.
  EXPECT_EQ(HistoryEntries(), (std::vector<int>{1, 0, 1}));
}

TEST_F(Loaded, FirstControllerOfASceneWinsAndFirstSceneDefaultsToMain) {
  engine::Scene* main = rt().Scenes().Active();
  SceneController* c = SceneController::GetController(main);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Owner().Name(), "Scene");
  EXPECT_TRUE(c->autoFadeIn);

  EXPECT_EQ(app->GetFistScene(), Scenes::Main);  // from the packaged asset
  // Settings that name the intro as the first scene still give Main.
  auto intro = std::make_shared<ApplicationSettings>();
  intro->firstScene = Scenes::Intro;
  app->setSettings(intro);
  EXPECT_EQ(app->GetFistScene(), Scenes::Main);
}

TEST_F(Loaded, ABadBuildIndexUncoversTheSceneAgain) {
  app->LoadScene(7);
  // Time enough for a fade to black and back, 0.3 s each.
  world.Run(1.f);
  EXPECT_EQ(Active(), 1);
  EXPECT_EQ(app->currentScene(), Scenes::Main);
  // A failed load must leave no entry, or Back would lead to the scene already shown.
  EXPECT_TRUE(HistoryEntries().empty());
  EXPECT_FALSE(Overlay()->ActiveSelf());
  EXPECT_TRUE(world.log().Contains("no scene with build index 7"));
}

}  // namespace
