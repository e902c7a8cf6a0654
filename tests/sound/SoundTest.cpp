/*
 * Drives sound effects and the sound and music switches in a headless world, and reads the outcome
 * from the backend's record of plays, the listener's volume and the stored settings. A test that
 * needs a stored value writes it before it makes the switch, then steps a frame so that the switch
 * applies it. Clicks are made by invoking the button's event directly, without a pointer.
 */
#include <gtest/gtest.h>

#include "app/AppTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/StoredSettings.h"
#include "sound/AudioToggleButtonAction.h"
#include "sound/MusicToggleButtonAction.h"
#include "sound/SFX.h"
#include "sound/SFXButtonAction.h"
#include "sound/SoundTypes.h"
#include "states/StateTypes.h"
#include "support/HeadlessFixture.h"
#include "ui/ToolkitTypes.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

class SoundTest : public HeadlessTest {
 protected:
  // The registry is global and this runs before each test, so with several tests in one process
  // the same types are registered again and again, which has to stay harmless.
  void SetUp() override {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterAppTypes(engine::TypeRegistry::Global());
    RegisterStateTypes(engine::TypeRegistry::Global());
    RegisterToolkitTypes(engine::TypeRegistry::Global());
    RegisterSoundTypes(engine::TypeRegistry::Global());
  }
  engine::HeadlessAudio& audio() { return world.backend().Audio(); }
  engine::StoredSettings& stored() { return engine::StoredSettings::Instance(); }

  // The sprites are assigned only after the component is added, so a test steps or clicks before
  // it trusts the picture.
  template <class Switch>
  Switch* MakeSwitch(const std::string& name) {
    auto* o = world.Create(name);
    o->AddComponent<engine::Image>();
    auto* s = o->AddComponent<Switch>();
    s->audioOnSprite = on;
    s->audioOffSprite = off;
    return s;
  }
  // Both sprites are empty, but handles compare by pointer, so on and off still differ.
  engine::SpriteHandle on = std::make_shared<engine::SpriteData>();
  engine::SpriteHandle off = std::make_shared<engine::SpriteData>();
};

TEST_F(SoundTest, EffectsPlayByKindFromThePackagedTable) {
  auto* button = world.Create("Button")->AddComponent<SFXButtonAction>();
  button->type = SFXData::Type::Win;
  SFX* sfx = SFX::Instance();
  ASSERT_NE(sfx, nullptr);
  ASSERT_NE(sfx->settings, nullptr);
  EXPECT_EQ(sfx->audioSource->OwnerPtr(), sfx->OwnerPtr());

  button->button->onClick.Invoke();
  sfx->PlayOneShot(SFXData::Type::ToggleMenu);
  sfx->PlayOneShot(static_cast<SFXData::Type>(50));  // outside the table: silent
  sfx->PlayOneShot(engine::AudioClipHandle());
  // Four requests, two plays: the kind outside the table and the empty clip handle leave no
  // record.
  auto plays = audio().Plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "congratulations");
  EXPECT_EQ(plays[1].clip, "pop");
  // One-shots overlap.
  EXPECT_EQ(audio().Playing().size(), 2u);
}

TEST_F(SoundTest, SoundSwitchStartsOnAndStoresNothingUntilClicked) {
  auto* a = MakeSwitch<AudioToggleButtonAction>("Sound");
  auto* b = MakeSwitch<AudioToggleButtonAction>("Sound2");
  auto* image = a->image.Get();
  world.Step();
  EXPECT_EQ(engine::AudioListener::Volume(), 1.f);
  EXPECT_EQ(image->Sprite(), on);
  // Starting on is a default and must not be saved; only a click writes the key.
  EXPECT_FALSE(stored().HasKey("AUDIO_ON"));

  a->button->onClick.Invoke();
  // The fallback of -1 is neither stored value, so a missing key cannot pass for off.
  EXPECT_EQ(stored().GetInt("AUDIO_ON", -1), 0);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
  EXPECT_EQ(image->Sprite(), off);
  // The other switch shares the state and shows it at its next layout.
  EXPECT_EQ(b->image->Sprite(), on);
  // This switch still pictures on, yet its click turns the sound on: it flips the shared state, 0
  // to 1, and not what its own picture shows.
  b->button->onClick.Invoke();
  EXPECT_EQ(engine::AudioListener::Volume(), 1.f);
  EXPECT_EQ(stored().GetInt("AUDIO_ON", -1), 1);
}

TEST_F(SoundTest, AnyStoredValueButOneStartsTheSoundSwitchOff) {
  stored().SetInt("AUDIO_ON", 2);
  auto* a = MakeSwitch<AudioToggleButtonAction>("Sound");
  world.Step();
  EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
  EXPECT_EQ(a->image->Sprite(), off);
  EXPECT_FALSE(AudioToggleButtonAction::IsAudioOn());
}

TEST_F(SoundTest, MusicSwitchStartsAndStopsItsSource) {
  stored().SetInt("MUSIC_ON", 0);
  auto* music = world.Create("Music")->AddComponent<engine::AudioSource>();
  music->SetClip(engine::AudioClip::Load("music"));
  music->SetLoop(true);
  music->Play();
  auto* m = MakeSwitch<MusicToggleButtonAction>("MusicSwitch");
  // Assigned once the switch exists, so it is the step below that applies the stored 0 and stops
  // the playing source.
  m->audioSource = music;
  world.Step();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(m->image->Sprite(), off);

  m->button->onClick.Invoke();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(stored().GetInt("MUSIC_ON", -1), 1);
  EXPECT_EQ(m->image->Sprite(), on);
  EXPECT_EQ(audio().Playing(), std::vector<std::string>{"music"});
  EXPECT_EQ(engine::AudioListener::Volume(), 1.f);  // the music switch leaves the volume alone
}

TEST_F(SoundTest, AtDesignTimeSwitchesLeaveTheAudioAlone) {
  stored().SetInt("AUDIO_ON", 0);
  // While playing, the stored 0 would mute the listener on the first step.
  rt().SetPlaying(false);
  auto* a = MakeSwitch<AudioToggleButtonAction>("Sound");
  world.Step();
  EXPECT_EQ(engine::AudioListener::Volume(), 1.f);
  EXPECT_EQ(a->image->Sprite(), on);  // the picture follows the volume
}

}  // namespace
