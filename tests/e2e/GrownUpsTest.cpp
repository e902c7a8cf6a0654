// The grown-ups' corner: a child's random play never opens it, a grown-up's
// hold and numbers do; what is set there survives a restart, and damaged
// stored values fall back to their defaults with one warning each.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "GameRun.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GrownUpSettings.h"
#include "game/OverlayGrownUpsState.h"
#include "game/VoiceLanguages.h"
#include "sound/SoundVolumes.h"

namespace e2e {
namespace {

std::string TextOf(GameRun& run, const std::string& path) {
  return run.Find(path)->GetComponent<Text>()->GetText();
}

// Each test plays on a data folder of its own: what one stores (the level,
// the volumes, a damaged file) never reaches another, in any order.
class GrownUps : public ::testing::Test {
 protected:
  OwnDataFolder data;
};

int WarningsNaming(GameRun& run, const std::string& key) {
  int n = 0;
  for (const LogLine& line : run.world->log().Lines())
    if (line.level == LogLevel::Warning && line.text.find("'" + key + "'") != std::string::npos)
      ++n;
  return n;
}

TEST_F(GrownUps, AMonkeysTapsHoldsAndDragsForAMinuteNeverOpenTheCorner) {
  GameRun run({1280, 800}, data.Path());
  run.ReachStartScreen();
  dino::GrownUpGate* gate = run.Gate();
  ASSERT_NE(gate, nullptr);
  std::mt19937 rng(2604);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  glm::vec2 screen(run.world->runtime().ScreenSize());
  float played = 0.f;
  while (played < 60.f) {
    // Now and then the phone's back key, which leads back to the padlock.
    if (unit(rng) < 0.1f) {
      run.world->KeyPress(true);
      run.Step();
      played += kDt;
      continue;
    }
    // A third of the time the monkey goes for the padlock, if it is there.
    glm::vec2 at(unit(rng) * screen.x, unit(rng) * screen.y);
    SceneObject* padlock = run.Find("InicialCanvas/GrownUps");
    if (padlock->ActiveInHierarchy() && unit(rng) < 0.34f) at = run.ScreenOf(padlock);
    // On the check the big keys draw a child's taps half the time.
    if (gate->CheckShown() && unit(rng) < 0.5f)
      at = run.ScreenOf(run.Find("GrownUpsCanvas/Check/Key" + std::to_string(1 + rng() % 9)));
    float hold = unit(rng) < 0.5f ? 0.05f : unit(rng) * 5.f;
    glm::vec2 drag =
        unit(rng) < 0.3f ? glm::vec2(unit(rng) - 0.5f, unit(rng) - 0.5f) * 300.f : glm::vec2(0.f);
    run.world->PointerMove(at);
    run.Step();
    run.world->PointerDown(at);
    int frames = std::max(1, static_cast<int>(hold / kDt));
    for (int f = 0; f < frames; ++f) {
      run.world->PointerMove(at + drag * (static_cast<float>(f + 1) / static_cast<float>(frames)));
      run.Step();
    }
    run.world->PointerUp(at + drag);
    run.Step();
    played += static_cast<float>(frames + 2) * kDt;
    ASSERT_FALSE(gate->CornerShown()) << "after " << played << " s";
  }
  EXPECT_EQ(gate->CornersOpened(), 0);
  // Not by luck of never getting there: the hold was passed now and then.
  EXPECT_GT(gate->ChecksOpened(), 0);
}

TEST_F(GrownUps, AGrownUpsHoldAndNumbersOpenItAndAnythingLessDoesNot) {
  GameRun run({1920, 1080}, data.Path());
  run.ReachStartScreen();
  dino::GrownUpGate* gate = run.Gate();
  // Short of three seconds, or sliding away: nothing.
  run.HoldGate(2.5f);
  run.Run(0.4f);
  EXPECT_FALSE(gate->CheckShown());
  SceneObject* padlock = run.Find("InicialCanvas/GrownUps");
  glm::vec2 p = run.ScreenOf(padlock);
  run.world->PointerDown(p);
  run.Run(1.f);
  run.world->PointerMove(p + glm::vec2(120.f, 0.f));
  run.Run(2.5f);
  run.world->PointerUp(p + glm::vec2(120.f, 0.f));
  run.Step();
  EXPECT_FALSE(gate->CheckShown());

  // The check asks in words; a wrong key closes it.
  run.HoldGate(3.2f);
  run.Run(0.4f);
  ASSERT_TRUE(gate->CheckShown());
  std::string prompt = TextOf(run, "GrownUpsCanvas/Check/Prompt");
  for (int d : gate->Asked()) {
    EXPECT_NE(prompt.find(dino::VoiceLanguages::Find("en")->words[d - 1]), std::string::npos)
        << prompt;
    EXPECT_EQ(prompt.find(std::to_string(d)), std::string::npos) << prompt;
  }
  int wrong = 1;
  while (wrong == gate->Asked()[0]) ++wrong;
  run.Tap("GrownUpsCanvas/Check/Key" + std::to_string(wrong));
  run.Run(0.4f);
  EXPECT_FALSE(gate->CheckShown());
  EXPECT_FALSE(gate->CornerShown());

  run.OpenCorner();
  EXPECT_EQ(TextOf(run, "GrownUpsCanvas/Corner/Version"),
            std::string("Version ") + dino::GrownUpSettings::Version());
  run.Tap("GrownUpsCanvas/Corner/CloseButton");
  run.Run(0.4f);
  EXPECT_FALSE(gate->CornerShown());
  EXPECT_FALSE(run.Find("GrownUpsCanvas")->ActiveInHierarchy());
  // The back key closes it too, and stays on the start screen.
  run.OpenCorner();
  run.world->KeyPress(true);
  run.Run(0.4f);
  EXPECT_FALSE(gate->CornerShown());
  EXPECT_TRUE(run.Current<dino::MainInicialState>());
}

TEST_F(GrownUps, CornerSettingsSurviveARestartAndTakeEffect) {
  {
    GameRun run({1920, 1080}, data.Path());
    run.ReachStartScreen();
    run.OpenCorner();
    const std::string c = "GrownUpsCanvas/Corner/";
    run.Tap(c + "Levels/LevelBig");
    run.Tap(c + "Voice/Next");  // English, the first built
    run.Tap(c + "Voice/Next");  // Portuguese
    EXPECT_EQ(TextOf(run, c + "Voice/Value"), "Português");
    for (int i = 0; i < 3; ++i) run.Tap(c + "Sound/Down");
    run.Tap(c + "Music/Down");
    EXPECT_EQ(TextOf(run, c + "Sound/Value"), "70%");
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.7f);
    EXPECT_FLOAT_EQ(run.Find("Music")->GetComponent<AudioSource>()->Volume(), 0.9f);
    run.Tap(c + "More/Switch");
    EXPECT_EQ(TextOf(run, c + "More/Switch/Text"), "Off");
  }
  // Started again on a copy: the settings are read from the file, not memory.
  OwnDataFolder restarted(data);
  GameRun again({1920, 1080}, restarted.Path());
  again.ReachStartScreen();
  EXPECT_EQ(dino::GrownUpSettings::Level(), dino::GameLevel::Big);
  EXPECT_EQ(dino::GrownUpSettings::VoiceLanguage(), "pt");
  EXPECT_FALSE(dino::GrownUpSettings::MoreDinos());
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.7f);
  EXPECT_FLOAT_EQ(again.Find("Music")->GetComponent<AudioSource>()->Volume(), 0.9f);
  // The chosen level is framed on the selection screen and played.
  again.Tap("InicialCanvas/PlayButton");
  again.Run(0.4f);
  EXPECT_TRUE(again.Find("SelecaoCanvas/Levels/Row/LevelBig/Selection")->ActiveInHierarchy());
  EXPECT_FALSE(again.Find("SelecaoCanvas/Levels/Row/LevelMiddle/Selection")->ActiveInHierarchy());
  again.Tap("SelecaoCanvas/Cards/Dino4");
  again.Run(0.4f);
  EXPECT_EQ(again.Game()->level, dino::GameLevel::Big);
}

TEST_F(GrownUps, DamagedStoredValuesGiveTheirDefaultsWithOneWarningEach) {
  {
    std::ofstream(data.folder.path() / "settings.json")
        << R"({"LEVEL": 7, "VOICE_LANGUAGE": "xx", "MORE_DINOS": 3, "SOUND_VOLUME": -5,)"
        << R"( "MUSIC_VOLUME": "loud"})";
  }
  GameRun run({1920, 1080}, data.Path());
  run.ReachStartScreen();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dino::GrownUpSettings::Level(), dino::GameLevel::Middle);
    EXPECT_EQ(dino::GrownUpSettings::VoiceLanguage(), "");
    EXPECT_TRUE(dino::GrownUpSettings::MoreDinos());
    EXPECT_EQ(dino::SoundVolumes::Sound(), 100);
    EXPECT_EQ(dino::SoundVolumes::Music(), 100);
  }
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
  for (const char* key : {"LEVEL", "VOICE_LANGUAGE", "MORE_DINOS", "SOUND_VOLUME", "MUSIC_VOLUME"})
    EXPECT_EQ(WarningsNaming(run, key), 1) << key;
  // The corner shows the defaults, and a change stores a good value again.
  run.OpenCorner();
  EXPECT_EQ(TextOf(run, "GrownUpsCanvas/Corner/Voice/Value"), "System language");
  run.Tap("GrownUpsCanvas/Corner/Sound/Down");
  EXPECT_EQ(StoredSettings::Instance().GetInt("SOUND_VOLUME"), 90);
}

}  // namespace
}  // namespace e2e
