/*
 * Tests sound at three levels: reading clip headers, playing through AudioSource, and the SDL
 * mixer. The helpers build small WAV and Ogg files in memory, so lengths and faults are known
 * exactly. The source tests run on HeadlessAudio, which records plays, stops and volumes while the
 * test advances game time by hand. The SDL tests choose a driver through the environment, which
 * has to happen before the device is opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/runtime/Runtime.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;
using Kind = AudioRecord::Kind;

namespace {

// Low byte first, as WAV and Ogg store numbers: 0x1234 becomes 0x34, 0x12. Bits above the lowest
// sixteen are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
// Writes exactly four characters without a terminator, so t must have at least four.
void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A mono 16-bit sine.
std::vector<uint8_t> MakeWav(double seconds, uint32_t rate = 8000, uint16_t format = 1) {
  uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the
  // data header make 36, plus two bytes per frame. Half a second at 8000 Hz is 4000 frames, so
  // 8036.
  Put32(b, 36 + frames * 2);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  // Only this tag changes with the argument: 1 is PCM, 2 ADPCM and 3 float. The samples stay
  // 16-bit integers, so the other formats are good for header tests but not for playing.
  Put16(b, format);
  Put16(b, 1);
  Put32(b, rate);
  // Bytes per second: one channel of two bytes per frame.
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, frames * 2);
  // The sample goes through int16_t first, because converting a negative double straight to an
  // unsigned type is undefined.
  for (uint32_t i = 0; i < frames; ++i)
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.2))));
  return b;
}

// Two Ogg pages: the codec header and a last page carrying the sample count.
std::vector<uint8_t> MakeOgg(const std::string& head, uint64_t lastGranule) {
  // Writes one Ogg page with a single segment. Its length must fit in one byte and stay below 255,
  // since 255 means that the packet continues. The sequence number and checksum stay zero, so
  // these pages suit a reader that looks only at headers.
  auto page = [](std::vector<uint8_t>& b, uint64_t granule, const std::vector<uint8_t>& body) {
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    Put32(b, static_cast<uint32_t>(granule));
    Put32(b, static_cast<uint32_t>(granule >> 32));
    Put32(b, 42);  // serial
    Put32(b, 0);
    Put32(b, 0);
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
  };
  std::vector<uint8_t> b;
  page(b, 0, std::vector<uint8_t>(head.begin(), head.end()));
  // The body is filler. The length comes from this page's granule, the sample position at its end.
  page(b, lastGranule, std::vector<uint8_t>(20, 0));
  return b;
}

// Builds the 30-byte Vorbis identification header: type and name, a zero version, two channels,
// the rate with its low byte first, and zeros for the rest. The strings with zero bytes need an
// explicit length, or they would end at the first zero.
std::string VorbisHead(uint32_t rate) {
  std::string h("\x01vorbis", 7);
  h += std::string("\0\0\0\0", 4) + '\x02';
  for (int i = 0; i < 4; ++i) h += static_cast<char>((rate >> (8 * i)) & 0xff);
  return h + std::string(14, '\0');
}

// Holds the name, version 1, two channels and the pre-skip with its low byte first. The remaining
// fields, the input sample rate among them, stay zero, as Opus positions count at 48 kHz whatever
// the input rate was.
std::string OpusHead(uint16_t preSkip) {
  std::string h = "OpusHead";
  h += '\x01';
  h += '\x02';
  h += static_cast<char>(preSkip & 0xff);
  h += static_cast<char>(preSkip >> 8);
  return h + std::string(8, '\0');
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

AudioClipHandle Clip(const std::string& name, double seconds) {
  return AudioClip::FromBytes(name, MakeWav(seconds));
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The name is kept as a pointer and not copied,
  // so it must outlive this object, as a string literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may stop being valid once setenv runs.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // An empty optional means that the variable did not exist, so it is removed again rather than
  // set to an empty string.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(AudioClipTest, MeasuresWavAndOgg) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    AudioClip::Format format;
    double length;
  };
  // The Ogg lengths are worked out from the last granule: 88200 / 44100 = 2 seconds for Vorbis,
  // and (48312 - 312) / 48000 = 1 second for Opus once the pre-skip is taken off.
  std::vector<Case> cases = {
      {"wav", MakeWav(0.5, 8000), AudioClip::Format::Wav, 0.5},
      {"float wav", MakeWav(0.25, 22050, 3), AudioClip::Format::Wav, 0.25},
      {"vorbis", MakeOgg(VorbisHead(44100), 88200), AudioClip::Format::OggVorbis, 2.0},
      {"opus", MakeOgg(OpusHead(312), 48000 + 312), AudioClip::Format::OggOpus, 1.0},
  };
  for (auto& c : cases) {
    auto clip = AudioClip::FromBytes(c.what, c.bytes);
    EXPECT_EQ(clip->GetFormat(), c.format) << c.what;
    EXPECT_NEAR(clip->Length(), c.length, 1e-3) << c.what;
    EXPECT_EQ(clip->Name(), c.what);
  }
  // Ids belong to the clip object, so equal names and equal bytes still give two different ids.
  EXPECT_NE(Clip("a", 0.1)->Id(), Clip("a", 0.1)->Id());
}

TEST(AudioClipTest, DamagedBytesNameTheClipAndTheFault) {
  auto noData = MakeWav(0.1);
  // The tag sits at byte 36, after 12 bytes of RIFF header and 24 of fmt chunk. Likewise, byte 8
  // below is the first letter of "WAVE".
  noData[36] = 'x';  // the data chunk's tag
  auto adpcm = MakeWav(0.1, 8000, 2);
  auto notWave = MakeWav(0.1);
  notWave[8] = 'X';
  auto cutOgg = MakeOgg(VorbisHead(44100), 100);
  // The page header takes 28 bytes, so this leaves 2 of the 30 body bytes it promises.
  cutOgg.resize(30);
  auto noRate = MakeOgg(VorbisHead(0), 100);
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<Case> cases = {
      {Bytes(""), "no bytes"}, {Bytes("hello"), "not a WAV or Ogg file"},
      {notWave, "not WAVE"},   {noData, "no data chunk"},
      {adpcm, "not PCM"},      {cutOgg, "cut short"},
      {noRate, "sample rate"},
  };
  for (auto& c : cases) {
    try {
      AudioClip::FromBytes("boom", c.bytes);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::runtime_error& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("'boom'"), std::string::npos) << m;
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
  }
}

TEST(AudioClipTest, LoadsByNameFromTheSoundsFolder) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("dino-sounds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sounds");
  {
    auto wav = MakeWav(0.2);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it.
    std::ofstream(dir / "sounds" / "pop.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(dir / "sounds" / "bad.ogg") << "not ogg";
  }
  AssetLocator::SetRoot(dir);
  LogCapture log;
  auto pop = AudioClip::Load("pop");
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->Name(), "pop");
  EXPECT_NEAR(pop->Length(), 0.2, 1e-3);
  EXPECT_EQ(AudioClip::Load("pop"), pop);  // shared while in use
  // Load reports a damaged or missing file with a null handle and a log line, where FromBytes
  // throws.
  EXPECT_FALSE(AudioClip::Load("bad"));
  EXPECT_TRUE(log.Contains("'bad': not a WAV or Ogg file"));
  EXPECT_FALSE(AudioClip::Load("nothing"));
  EXPECT_TRUE(log.Contains("'nothing' not found"));
  AssetLocator::SetRoot({});
  std::filesystem::remove_all(dir);
}

class AudioSourceTest : public HeadlessTest {
 protected:
  HeadlessAudio& heard() { return world.backend().Audio(); }
  AudioSource* MakeSource(const char* name = "Speaker") {
    return world.Create(name)->AddComponent<AudioSource>();
  }
};

TEST_F(AudioSourceTest, OneShotsOverlapTheMusicAndEachOther) {
  auto* src = MakeSource();
  src->SetClip(Clip("music", 10));
  src->SetLoop(true);
  src->Play();
  auto pop = Clip("pop", 0.5);
  src->PlayOneShot(pop);
  // Only 0.2 of the pop's 0.5 seconds pass, so the first one is still sounding when the second
  // starts.
  world.Step(1, 0.2f);
  src->PlayOneShot(pop);
  src->PlayOneShot(Clip("win", 1.0), 0.5f);

  auto plays = heard().Plays();
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_EQ(plays[0].clip, "music");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(plays[1].clip, "pop");
  EXPECT_FALSE(plays[1].loop);
  // Plays are listed in starting order: music, pop, pop, win. Index 3 is therefore the win,
  // started at half volume.
  EXPECT_FLOAT_EQ(plays[3].volume, 0.5f);
  EXPECT_EQ(heard().Playing().size(), 4u);  // nothing was cut off
  EXPECT_EQ(std::count_if(heard().Records().begin(), heard().Records().end(),
                          [](auto& r) { return r.kind == Kind::Stop; }),
            0);

  // One-shots end with their clips; the looping music goes on.
  world.Run(3.f);
  EXPECT_EQ(heard().Playing(), std::vector<std::string>{"music"});
  EXPECT_TRUE(src->IsPlaying());
}

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLength) {
  auto* src = MakeSource();
  src->SetClip(Clip("hit", 0.5));
  EXPECT_FALSE(src->IsPlaying());
  src->Play();
  // Three steps of 0.1 reach 0.3 of the clip's 0.5 seconds, and the next three reach 0.6, past its
  // end.
  world.Step(3, 0.1f);
  EXPECT_TRUE(src->IsPlaying());
  world.Step(3, 0.1f);
  EXPECT_FALSE(src->IsPlaying());
  src->PlayOneShot(Clip("pop", 0.3));
  EXPECT_TRUE(src->IsPlaying());  // a one-shot counts as playing
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
  auto* src = MakeSource();
  src->SetClip(Clip("music", 10));
  src->SetLoop(true);
  src->Play();
  src->PlayOneShot(Clip("pop", 2));
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_TRUE(heard().Playing().empty());
  int stops = 0;
  // The comparison adds 1 for each stop record. Two are expected, one for the looping clip and one
  // for the one-shot.
  for (auto& r : heard().Records()) stops += r.kind == Kind::Stop;
  EXPECT_EQ(stops, 2);
  // Play again restarts rather than stacking.
  src->Play();
  src->Play();
  EXPECT_EQ(heard().Playing().size(), 1u);
}

TEST_F(AudioSourceTest, ListenerVolumeZeroSilencesEverythingAtOnce) {
  auto* music = MakeSource("Music");
  music->SetClip(Clip("music", 10));
  music->SetLoop(true);
  music->SetVolume(0.8f);
  music->Play();
  auto* sfx = MakeSource("Sfx");
  sfx->PlayOneShot(Clip("pop", 5));
  // The voice ids are taken from the play records, so that the volume of each running voice can be
  // asked for later.
  int musicVoice = heard().Plays()[0].voice;
  int popVoice = heard().Plays()[1].voice;

  AudioListener::SetVolume(0.f);
  EXPECT_EQ(AudioListener::Volume(), 0.f);
  EXPECT_EQ(heard().VolumeOf(musicVoice), 0.f);
  EXPECT_EQ(heard().VolumeOf(popVoice), 0.f);
  sfx->PlayOneShot(Clip("win", 1));
  // A sound started under a silent listener has to begin at zero, not only be turned down by the
  // next volume change.
  EXPECT_EQ(heard().Plays().back().volume, 0.f);
  EXPECT_TRUE(music->IsPlaying());  // silenced, not stopped

  AudioListener::SetVolume(1.f);
  // Each voice returns to its own volume, so silencing must not overwrite what the source was set
  // to.
  EXPECT_FLOAT_EQ(heard().VolumeOf(musicVoice), 0.8f);
  EXPECT_FLOAT_EQ(heard().VolumeOf(popVoice), 1.f);
}

TEST_F(AudioSourceTest, VolumesMultiplyAndFollowChanges) {
  auto* src = MakeSource();
  src->SetVolume(0.5f);
  src->PlayOneShot(Clip("pop", 5), 0.5f);
  AudioListener::SetVolume(0.5f);
  int voice = heard().Plays()[0].voice;
  // The play record keeps the volume at the start, 0.5 * 0.5 = 0.25, though the listener changed
  // since. VolumeOf gives the current one: halved by the listener to 0.125, then 0.25 once the
  // source goes to 1.
  EXPECT_FLOAT_EQ(heard().Plays()[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(heard().VolumeOf(voice), 0.125f);
  src->SetVolume(1.f);
  EXPECT_FLOAT_EQ(heard().VolumeOf(voice), 0.25f);
  src->SetVolume(3.f);  // clamped
  EXPECT_EQ(src->Volume(), 1.f);
}

TEST_F(AudioSourceTest, DisabledSourcesAreSilentAndPlayOnEnableStarts) {
  auto* src = MakeSource();
  src->SetClip(Clip("music", 10));
  src->SetLoop(true);
  src->Play();
  src->Owner().SetActive(false);  // deactivating stops what it plays
  EXPECT_TRUE(heard().Playing().empty());
  src->PlayOneShot(Clip("pop", 1));
  EXPECT_TRUE(heard().Playing().empty());
  EXPECT_TRUE(world.log().Contains("cannot play while disabled"));

  src->SetPlayOnEnable(true);
  // With play-on-enable set, activating the owner starts the clip within this call, with no step
  // of the world needed.
  src->Owner().SetActive(true);
  EXPECT_EQ(heard().Playing(), std::vector<std::string>{"music"});
  src->PlayOneShot(nullptr);  // an empty clip plays nothing, silently
  // The two plays are the first music and its restart on enabling. Neither the refused pop nor the
  // empty clip leaves a play record.
  EXPECT_EQ(heard().Plays().size(), 2u);
}

TEST(SdlAudioTest, MixerOnTheDummyDriverPlaysAGeneratedWav) {
  // SDL reads this variable when it opens audio, so it must be set before Open. The dummy driver
  // needs no sound hardware.
  ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  std::string error;
  auto audio = SdlAudio::Open(error);
  ASSERT_TRUE(audio) << error;
  auto clip = Clip("beep", 2.0);
  int a = audio->Play(*clip, false, 1.f);
  int b = audio->Play(*clip, true, 0.5f);  // same clip, second channel
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_TRUE(audio->IsPlaying(a));
  EXPECT_TRUE(audio->IsPlaying(b));
  // Both voices share one decoded copy of the clip.
  EXPECT_EQ(audio->DecodedCount(), 1u);
  audio->SetVolume(b, 0.f);
  audio->Stop(a);
  EXPECT_FALSE(audio->IsPlaying(a));
  EXPECT_TRUE(audio->IsPlaying(b));
  // More voices than channels: the mixer grows its channels.
  for (int i = 0; i < 40; ++i) EXPECT_GT(audio->Play(*clip, false, 0.1f), 0);
}

TEST(SdlAudioTest, NoAudioDeviceRunsSilentWithOneWarning) {
  // No driver has this name, so opening the device fails on any machine, even one with working
  // sound.
  ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  SdlBackendOptions options;
  options.offscreen = true;
  options.windowSize = {64, 64};
  SdlBackend backend(options);
  EXPECT_FALSE(backend.HasAudioDevice());
  int warnings = 0;
  for (auto& line : log.Lines()) warnings += line.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(log.Contains("sound runs silent"));

  // Declared after the backend it points to, so it is destroyed first.
  Runtime rt(&backend);
  rt.Scenes().CreateScene("Test", 0);
  auto* src = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
  src->PlayOneShot(Clip("pop", 1));
  EXPECT_TRUE(src->IsPlaying());  // silent, but time still runs for the game
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
}

// The device opens after the first frame; a sound asked for before that
// opens it at once and is heard, not recorded silently.
TEST(SdlAudioTest, ASoundBeforeTheFirstFrameIsHeardOnTheDevice) {
  ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  SdlBackendOptions options;
  options.offscreen = true;
  options.windowSize = {64, 64};
  SdlBackend backend(options);
  Runtime rt(&backend);
  rt.Scenes().CreateScene("Test", 0);
  auto* src = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
  src->PlayOneShot(Clip("pop", 1));
  EXPECT_TRUE(src->IsPlaying());
  // The cast succeeds only if the backend's audio is an SdlAudio, so a silent replacement of
  // another type fails the next check. The decoded count of 1 then shows that the pop reached that
  // device.
  auto* device = dynamic_cast<SdlAudio*>(backend.GetAudio());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->DecodedCount(), 1u);
}
