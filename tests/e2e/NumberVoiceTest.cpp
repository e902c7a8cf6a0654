// The marked place's number is said aloud as it is marked, and not at all
// with the sound switch off.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "engine/audio/AudioListener.h"
#include "game/NumberVoice.h"

namespace e2e {
namespace {

std::string VoiceOf(int n) {
  return dino::NumberVoice::ClipName(dino::NumberVoice::SystemLanguage(nullptr), n);
}

TEST(NumberVoice, EachMarkedNumberIsSaidOnceAsItIsMarked) {
  GameRun run;
  run.ReachSelection();
  run.Tap("SelecaoCanvas/Cards/Dino4");
  run.Run(0.4f);
  int first = run.Drawer()->numeroSorteado;
  EXPECT_EQ(run.PlaysOf(VoiceOf(first)), 1);
  run.Run(3.f);
  EXPECT_EQ(run.PlaysOf(VoiceOf(first)), 1);
  run.PlaceMarked();
  int second = run.Drawer()->numeroSorteado;
  ASSERT_NE(second, first);
  EXPECT_EQ(run.PlaysOf(VoiceOf(second)), 1);
}

TEST(NumberVoice, TheVoiceIsSilentWithTheSoundSwitchOff) {
  GameRun run;
  run.ReachSelection();
  run.Tap("SelecaoCanvas/Cards/Dino4");
  run.Run(0.4f);
  auto voices = [&] {
    int said = 0;
    for (int n = 1; n <= 10; ++n) said += run.PlaysOf(VoiceOf(n));
    return said;
  };
  ASSERT_EQ(voices(), 1);  // the first number, with the sound still on
  run.OpenMenu();
  run.Tap("MenuCanvas/FloatingMenu/Panel/SoundButton");
  ASSERT_FLOAT_EQ(AudioListener::Volume(), 0.f);
  run.Tap("MenuCanvas/FloatingMenu/ToggleButton");
  run.Run(0.4f);
  for (int i = 0; i < 3; ++i) run.PlaceMarked();
  EXPECT_EQ(voices(), 1);
  // Back on for the next test.
  run.OpenMenu();
  run.Tap("MenuCanvas/FloatingMenu/Panel/SoundButton");
}

}  // namespace
}  // namespace e2e
