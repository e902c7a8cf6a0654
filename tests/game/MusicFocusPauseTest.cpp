/*
 * Checks that a playing music source pauses when the application loses focus and resumes when it
 * returns, with a frame run after the focus changes so that they take effect.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "game/MusicFocusPause.h"
#include "support/HeadlessFixture.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

class MusicFocusPauseTest : public HeadlessTest {
 protected:
  void SetUp() override {
    auto* o = world.Create("Music");
    music = o->AddComponent<engine::AudioSource>();
    music->SetClip(engine::AudioClip::Load("music"));
    music->SetLoop(true);
    o->AddComponent<MusicFocusPause>();
    world.Step();
  }
  engine::AudioSource* music = nullptr;
};

}  // namespace

TEST_F(MusicFocusPauseTest, PausesWithTheFocusAndComesBackWithIt) {
  music->Play();
  rt().SetFocus(false);
  world.Step();
  EXPECT_FALSE(music->IsPlaying());
  rt().SetFocus(true);
  world.Step();
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(MusicFocusPauseTest, MusicSwitchedOffStaysOff) {
  // Play was never called, so the returning focus has nothing to resume and must not start the
  // music itself.
  rt().SetFocus(false);
  rt().SetFocus(true);
  world.Step();
  EXPECT_FALSE(music->IsPlaying());
}
